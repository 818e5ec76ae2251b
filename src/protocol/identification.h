#pragma once
// The module's two identification blocks (model and version), the firmware generation they
// decide, and the Check Firmware command.

#include <optional>
#include <string>
#include <variant>

#include "common/message.h"
#include "image/config_image.h"
#include "protocol/device_context.h"

namespace ledsign {

inline constexpr std::uint32_t kModelBlockAddress = 0xEFFE0;
inline constexpr std::uint32_t kVersionBlockAddress = 0xFEFF0;
inline constexpr std::size_t kIdentificationSize = 12;
inline constexpr std::size_t kSmallReplyBuffer = 50;
inline constexpr const char* kOldVersionText = "This is old version !";
inline constexpr const char* kReadErrorText = "Read Error !";

// "Model : POCSAG  Version = 2.43"; kOldVersionText for a blank block; empty when the read
// failed (the link error flag is then set).
std::string ReadModelBlock(DeviceContext& context);
std::string ReadVersionBlock(DeviceContext& context);
// The text of a block's 12 bytes (the three cases above apart from the failed read).
std::string IdentificationText(std::span<const std::uint8_t> block);

// major * 10 + minor of an identification text ("2.43" gives 24, "1.10" gives 11), or the piece
// of text that is not a number.
std::variant<int, std::string> FirmwareValue(const std::string& text);
inline constexpr int kNewestOldFirmware = 11;  // 1.1; 1.2 and later are new

// Whether the model name (characters 9 to 14 of the text) is "FLEX  ".
bool IsFlexModel(const std::string& text);

enum class VersionPurpose { kRead, kWrite };
// Reads the version block and sets the new-firmware flag, old_firmware and aes_off, and the
// bandwidth controls' visibility. A blank block counts as old firmware. Returns the message that
// ends the operation when the version could not be read or understood. Write then runs the
// frequency exit rule itself, as its outcome decides whether anything is written.
std::optional<Message> CheckVersion(DeviceContext& context, ConfigImage& image,
                                    VersionPurpose purpose);

}  // namespace ledsign
