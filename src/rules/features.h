#pragma once
// Serial output towards the sign and the output features: the byte boxes, message delay, end code,
// pre-scaler and output periods, the passwords, the control switches, power-up outputs, the line
// settings and the language.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/config_image.h"
#include "rules/rule_result.h"

namespace ledsign {

// edtSLCExit: tag 0 = sequential_lock (edtSLC), tag 1 = out_of_range_timeout (edtORC). Like the
// message delay, an accepted value is shown again as stored ("007" shows 7).
RuleResult ConfirmByteField(ConfigImage& image, int tag, std::string_view text);
std::uint8_t ByteFieldValue(const ConfigImage& image, int tag);

// edtMDlyExit: 0..65000 seconds, with msg_delay_on following it.
RuleResult ConfirmMessageDelay(ConfigImage& image, std::string_view text);

// Edit7Exit: two hex digits; an empty text shows the stored code again.
RuleResult ConfirmEndCode(ConfigImage& image, std::string_view text);
std::string EndCodeText(const ConfigImage& image);

// cboScaler: items "0.1 sec".."25 sec" and their values in tenths of a second.
inline constexpr std::array<std::uint8_t, 6> kScalerValues = {1, 10, 50, 100, 200, 250};
int ScalerIndex(std::uint8_t period_scaler);  // -1 when no item matches

// cboScalerClick: `index` is the selected item (-1 for none: the current value stays). Stores the
// new scaler, converts every period so that its time stays the same, and returns lblScaler's text.
// The window then refreshes the features.
std::string ChangeScaler(ConfigImage& image, double& prescaler, int index);

// edtPlsPer0Exit for output n, against the current pre-scaler value.
RuleResult ConfirmPeriod(ConfigImage& image, int n, double prescaler, std::string_view text);
std::string PeriodText(const ConfigImage& image, int n);

// edtPasswordExit: tag 0 = air_password (edtPassword), tag 1 = read_password (edtReadPass). The
// text (at most 10 characters) and one zero byte; the bytes after it keep their content.
void WritePassword(ConfigImage& image, int tag, std::string_view text);
std::string PasswordText(const ConfigImage& image, int tag);

// Edit9Exit / Edit10Exit: `which` 1 or 2. Length byte and characters, no terminator.
void WriteFcPassword(ConfigImage& image, int which, std::string_view text);
std::string FcPasswordText(const ConfigImage& image, int which);

// chkCtl0Click, tag 0..4 (ctl_flags) or 5 (serial_output_on).
void WriteControlSwitch(ConfigImage& image, int tag, bool checked);
bool ControlSwitchChecked(const ConfigImage& image, int tag);
// "Int. Fun. Cmd." and "FC" can be edited only while "Fun. Cmd. Enable" is unchecked and
// "Serial Output ON" is checked.
inline bool FunctionCommandEditable(bool fc_enable_checked, bool serial_output_checked) {
  return !fc_enable_checked && serial_output_checked;
}

// chkOutput0Click: outputs 0..7 in power_up_outputs, output 8 in bit 4 of power_up_output9.
void WritePowerUpOutput(ConfigImage& image, int n, bool on);
bool PowerUpOutputOn(const ConfigImage& image, int n);

// ComboBox5Click / ComboBox2Click / ComboBox3Click (ComboBox3 tag 1 stop bits, ComboBox4 tag 2
// data bits) and the items they show; -1 when the stored byte matches no item.
inline constexpr int kUartBaud19200 = 3;
void WriteUartBaud(ConfigImage& image, int index);
int UartBaudIndex(const ConfigImage& image);
void WriteParity(ConfigImage& image, int index);
int ParityIndex(const ConfigImage& image);
void WriteLineNumber(ConfigImage& image, int tag, std::string_view item_text);
int StopBitsIndex(const ConfigImage& image);
int DataBitsIndex(const ConfigImage& image);

// cboLngClick: "English" (0) stores 0xFF, item i >= 1 stores i - 1; LanguageIndex is -1 for a byte
// that names no item.
void WriteLanguage(ConfigImage& image, int index);
int LanguageIndex(const ConfigImage& image);

}  // namespace ledsign
