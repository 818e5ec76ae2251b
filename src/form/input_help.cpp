/*
 * Produces tooltip texts for the window's input controls. A name is first looked up among the
 * fixed hints. Otherwise it is matched against families whose prefix is followed by digits only,
 * and the digits pick the capcode, output, key or switch the hint names. AddInputHints fills only
 * hints that are still empty. FrequencyInMegahertz shows a frequency box's digits in megahertz.
 */
#include "form/input_help.h"

#include <cstdint>
#include <map>

#include "common/text.h"
#include "rules/capcodes.h"

namespace ledsign {

namespace {

// Controls that repeat carry their index after this prefix; the hint names the capcode, slot or
// output it belongs to.
struct Family {
  const char* prefix;
  // Builds the hint from the index parsed after the prefix; each family reads its index its own
  // way.
  std::string (*hint)(int index);
};

// n is shown as the capcode number unchanged, unlike the families below that add one.
std::string CapcodeHint(int n) {
  return Format("Capcode #%d, the receiver's decimal address: 0 to %u", n,
                static_cast<unsigned>(kMaxCapcode));
}

std::string CapcodeOnHint(int n) {
  return Format("Checked: the receiver takes the pages sent to capcode #%d", n);
}

// Counted from 1, four per capcode: n = 6 gives capcode #2, function bit B.
std::string FunTypeHint(int n) {
  return Format(
      "How the pages of capcode #%d with function bit %c are decoded: STD Num, PRC Num, Alpha or "
      "Binary",
      (n - 1) / 4 + 1, 'A' + (n - 1) % 4);
}

// c is zero-based here, so c = 0 names capcode #1.
std::string SwitchTimeHint(int c) {
  return Format("Switch time of capcode #%d in whole seconds: 0 to %d", c + 1, kMaxSwitchTime);
}

// Output indexes are zero-based: n = 0 names output 1.
std::string PeriodHint(int n) {
  return Format(
      "How long output %d stays switched, in seconds: 0 up to the maximum beside the pre-scaler "
      "(25.5 times its unit), in steps of the unit",
      n + 1);
}

std::string PowerUpOutputHint(int n) {
  return Format("Checked: output %d is switched on when the module powers up", n + 1);
}

// Shared text of the header, trailer and time-out boxes, which take the same hex field format.
std::string SerialBytesHint(const char* what) {
  return Format(
      "The %s sent to the sign: up to 30 bytes as two hexadecimal digits each, fields separated "
      "by \";\"",
      what);
}

std::string HeaderHint(int) {
  return SerialBytesHint("header bytes");
}
std::string TrailerHint(int) {
  return SerialBytesHint("trailer bytes");
}
std::string TimeoutHint(int) {
  return SerialBytesHint("bytes after a message time-out");
}

std::string FunctionCodeHint(int f) {
  return Format(
      "The function command of function bit %c: four bytes as two hexadecimal digits each",
      'A' + f);
}

std::string InternalCommandHint(int f) {
  return Format("Checked: function bit %c carries an internal function command", 'A' + f);
}

std::string AesKeyHint(int k) {
  return Format("AES key %d: 16 characters", k + 1);
}

// Zero-based slot: s = 5 gives capcode #2, function bit B.
std::string AesKeySelectHint(int s) {
  return Format("The AES key that decrypts capcode #%d, function bit %c; Disable for none",
                s / 4 + 1, 'A' + s % 4);
}

// Tags 0 to 4 have their own text; any other tag gets the serial-output text.
std::string ControlSwitchHint(int tag) {
  switch (tag) {
    case 0:
      return "Checked: function commands carry a checksum";
    case 1:
      return "Checked: function commands are enabled";
    case 2:
      return "Checked: function commands are passed to the serial output too";
    case 3:
      return "Checked: a CR is inserted before each LF received";
    case 4:
      return "Checked: an LF is inserted after each CR received";
    default:
      return "Checked: received pages go out on the serial output to the sign";
  }
}

// Names in NamedHints are looked up first, so "Edit7", "CheckBox7" and the like keep their own
// texts rather than the ones these prefixes would give. Families are tried in this order and the
// first match wins.
constexpr Family kFamilies[] = {
    {"Edit", CapcodeHint},
    {"CheckBox", CapcodeOnHint},
    {"cboFun", FunTypeHint},
    {"edtSWTM", SwitchTimeHint},
    {"edtPlsPer", PeriodHint},
    {"chkOutput", PowerUpOutputHint},
    {"edtHeader", HeaderHint},
    {"edtTrailer", TrailerHint},
    {"edtTimeout", TimeoutHint},
    {"edtFC", FunctionCodeHint},
    {"chkOpCmd", InternalCommandHint},
    {"edtAESKey", AesKeyHint},
    {"cboAESKey", AesKeySelectHint},
    {"chkCtl", ControlSwitchHint},
};

// Built once on first use; the transparent comparator lets find take a string_view without making
// a string.
const std::map<std::string, std::string, std::less<>>& NamedHints() {
  static const std::map<std::string, std::string, std::less<>> hints = {
      {"cboDft",
       "The receive band; choosing one sets its channel spacing and puts its default frequency "
       "into Freq."},
      {"cboBaud", "The data rate of the paging channel: 512, 1200 or 2400 bits per second"},
      {"edtFreq",
       "Receive frequency in units of 100 Hz: 4620000 = 462.0000 MHz, on the band's channel "
       "grid, within the range the band names"},
      {"cboPolarity", "The polarity of the received signal: Normal or Invert"},
      {"cboBandWidth", "The receiver's channel bandwidth: WB wide, NB narrow"},
      {"edtSLC", "Sequential lock in seconds: 0 to 255"},
      {"edtORC", "Out of range time-out in minutes: 0 to 255"},
      {"edtReadPass",
       "The password the module asks before it can be read: up to 10 digits or \".\"; empty "
       "for none"},
      {"edtPassword", "The air parameter password: up to 10 digits or \".\""},
      {"cboLng", "The language of the sign's characters"},
      {"Edit7", "The end code sent after each message: two hexadecimal digits, 00 to FF"},
      {"Edit9", "Function command password 1: up to 10 characters"},
      {"Edit10", "Function command password 2: up to 10 characters"},
      {"edtMDly", "Message time-out delay in seconds: 0 to 65000; 0 for none"},
      {"chkPower", "Checked: the outputs below are switched on when the module powers up"},
      {"cboScaler", "The unit of the output periods, from 0.1 to 25 seconds"},
      {"chkFunPass", "Checked: the function code serves as a password"},
      {"CheckBox8", "Checked: the serial output talks to the sign at 19200 baud"},
      {"CheckBox9", "Checked: the serial output drives RTS"},
      {"ComboBox5", "The serial output's baud rate"},
      {"ComboBox4", "The serial output's data bits"},
      {"ComboBox2", "The serial output's parity"},
      {"ComboBox3", "The serial output's stop bits"},
      {"ComboBox1", "The capcode whose four function bits the groups below show"},
      {"chkAESEN", "Checked: AES decryption is on"},
      {"chkOTAEN", "Checked: keys may be changed over the air (needs AES)"},
      {"CheckBox7", "Checked: the module runs in test mode"},
  };
  return hints;
}

// The index after `prefix` when `name` is the prefix followed by digits only.
bool IndexAfter(std::string_view name, std::string_view prefix, int& index) {
  // The name must be longer than the prefix, so a bare prefix such as "Edit" does not match with
  // index 0.
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
    return false;
  index = 0;
  for (const char ch : name.substr(prefix.size())) {
    if (ch < '0' || ch > '9')
      return false;
    // Digits build the index left to right: "edtSWTM12" gives 12.
    index = index * 10 + (ch - '0');
  }
  return true;
}

}  // namespace

std::string InputHint(std::string_view name) {
  if (const auto it = NamedHints().find(name); it != NamedHints().end())
    return it->second;
  for (const Family& family : kFamilies) {
    int index = 0;
    if (IndexAfter(name, family.prefix, index))
      return family.hint(index);
  }
  // Unknown names get an empty hint.
  return {};
}

void AddInputHints(std::vector<Control>& controls) {
  for (Control& c : controls) {
    if (IsInputKind(c.kind) && c.hint.empty())
      c.hint = InputHint(c.name);
  }
}

std::string FrequencyInMegahertz(std::string_view text) {
  // Seven digits are the box's limit; more could not be a frequency it holds.
  if (text.empty() || text.size() > 9)
    return "\u2014";
  // Empty text, more than nine characters or any non-digit shows as an em dash; with nine digits
  // at most, units stays well inside 64 bits.
  std::uint64_t units = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9')
      return "\u2014";
    units = units * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  // The last four digits are the fraction: "4620000" gives "462.0000 MHz" and "5" gives "0.0005
  // MHz".
  return Format("%llu.%04llu MHz", static_cast<unsigned long long>(units / 10000),
                static_cast<unsigned long long>(units % 10000));
}

}  // namespace ledsign
