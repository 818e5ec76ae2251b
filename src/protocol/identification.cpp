/*
 * Reads the model and version blocks, 12 bytes each, with one read command apiece and turns them
 * into display text. FirmwareValue pulls a number out of that text, and CheckVersion compares it
 * with kNewestOldFirmware to set the image's firmware fields and the hooks. An empty text from
 * ReadBlock always means a link error, because IdentificationText never returns an empty string.
 */
#include "protocol/identification.h"

#include <algorithm>

#include "common/integer_text.h"
#include "common/text.h"
#include "protocol/commands.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

// Either link error check returns empty text, which callers take as a failed read.
std::string ReadBlock(DeviceContext& context, std::uint32_t address) {
  DeviceHooks& hooks = context.hooks();
  hooks.SetProgressMax(static_cast<int>(kIdentificationSize));
  hooks.SetProgressPosition(0);
  SendCommand(context, address, kIdentificationSize, kCmdRead);
  if (context.link().link_error())
    return {};
  const std::vector<std::uint8_t> block =
      ReadReplyData(context, kSmallReplyBuffer, kIdentificationSize);
  if (context.link().link_error())
    return {};
  return IdentificationText(block);
}

// A version's digits: spaces and a sign may come before them, nothing after them.
std::optional<int> ParseVersionNumber(const std::string& text) {
  static constexpr IntegerSyntax kVersionNumber{
      .sign = true, .skipped_before = " ", .zeros_in_width = false};
  const auto value = ParseIntegerText(text, kVersionNumber);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::string Slice(const std::string& text, std::size_t start, std::size_t count) {
  return start >= text.size() ? std::string() : text.substr(start, count);
}

}  // namespace

std::string IdentificationText(std::span<const std::uint8_t> block) {
  // A blank block of 0xFF bytes means old firmware; an empty span passes all_of too and gives the
  // same text.
  if (std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xFF; }))
    return kOldVersionText;
  std::string text;
  for (const std::uint8_t byte : block) {
    if (byte == 0)
      break;
    text.push_back(static_cast<char>(byte));
  }
  // Characters 0 to 5 are the model and 8 to 11 the version; Slice turns positions past a short
  // text into empty fields instead of throwing.
  return "Model : " + Slice(text, 0, 6) + "  Version = " + Slice(text, 8, 4);
}

std::string ReadModelBlock(DeviceContext& context) {
  return ReadBlock(context, kModelBlockAddress);
}

std::string ReadVersionBlock(DeviceContext& context) {
  return ReadBlock(context, kVersionBlockAddress);
}

std::variant<int, std::string> FirmwareValue(const std::string& text) {
  const std::size_t dot = text.find('.');
  // Two characters before the dot (from the start when it is nearer) and one after it.
  const std::size_t major_start = dot == std::string::npos || dot < 2 ? 0 : dot - 2;
  const std::string major_text = Slice(text, major_start, 2);
  const std::optional<int> major = ParseVersionNumber(major_text);
  if (!major || dot == std::string::npos)
    return major ? std::string() : major_text;
  const std::string minor_text = Slice(text, dot + 1, 1);
  const std::optional<int> minor = ParseVersionNumber(minor_text);
  if (!minor)
    return minor_text;
  return *major * 10 + *minor;
}

bool IsFlexModel(const std::string& text) {
  return Slice(text, 8, 6) == "FLEX  ";
}

std::optional<Message> CheckVersion(DeviceContext& context, ConfigImage& image,
                                    VersionPurpose purpose) {
  DeviceHooks& hooks = context.hooks();
  // The flag is set before the read, so an operation that ends on a read or parse failure leaves
  // it true.
  hooks.SetNewFirmware(true);
  const std::string text = ReadVersionBlock(context);
  if (text.empty())
    return PlainMessage(kReadErrorText);
  bool is_new = false;
  if (text != kOldVersionText) {
    const std::variant<int, std::string> value = FirmwareValue(text);
    if (const std::string* bad = std::get_if<std::string>(&value))
      return PlainMessage(NotAnIntegerText(*bad));
    // "1.1" gives 11 and stays old; "1.2" gives 12, which is greater, so it is new.
    is_new = std::get<int>(value) > kNewestOldFirmware;
  }
  if (is_new) {
    image.set_old_firmware(0);
    // Write with new firmware keeps the image's aes_off; old firmware always gets 0xFF.
    if (purpose == VersionPurpose::kRead)
      image.set_aes_off(0);
  } else {
    image.set_old_firmware(1);
    image.set_aes_off(0xFF);
  }
  hooks.ShowBandwidthControls(is_new);
  hooks.SetNewFirmware(is_new);
  return std::nullopt;
}

}  // namespace ledsign
