/*
 * Reads bank 0 and keeps it when ConfigImage::Intact accepts it. Otherwise, once CheckBank passes
 * for bank 1, it reads bank 1 and keeps that when it is intact. Failing both, it returns bank 0's
 * bytes as unconfirmed. A link error on any send or read returns the default value, whose source
 * is kLinkError. The password helpers only look at the byte at layout::kReadPassword: a non-zero
 * byte there means a password is stored, as text up to the first zero byte or the data's end.
 */
#include "protocol/held_configuration.h"

#include "image/image_layout.h"
#include "protocol/banks.h"
#include "protocol/commands.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

constexpr std::size_t kBankReplyBuffer = 10000;

std::string StoredReadPassword(const std::vector<std::uint8_t>& data) {
  std::string password;
  for (std::size_t n = layout::kReadPassword; n < data.size() && data[n] != 0; ++n)
    password.push_back(static_cast<char>(data[n]));
  return password;
}

}  // namespace

HeldConfiguration ReadHeldConfiguration(DeviceContext& context) {
  DeviceHooks& hooks = context.hooks();
  SerialLink& link = context.link();
  hooks.SetStatus(" Read ......");
  hooks.SetProgressMax(4094);
  hooks.SetProgressPosition(0);
  SendCommand(context, layout::BankAddress(0), layout::kTransferBlockSize, kCmdRead);
  if (link.link_error())
    return {};
  std::vector<std::uint8_t> bank0 =
      ReadReplyData(context, kBankReplyBuffer, layout::kTransferBlockSize);
  if (link.link_error())
    return {};

  link.ClearLinkError();
  if (ConfigImage::Intact(bank0))
    return {HeldConfiguration::Source::kBank0, std::move(bank0)};
  // A failed check leaves the link error flag set: bank 1 then counts as not good, and what
  // follows decides what that means.
  if (CheckBank(context, 1)) {
    hooks.SetProgressPosition(0);
    SendCommand(context, layout::BankAddress(1), layout::kImageSize, kCmdRead);
    std::vector<std::uint8_t> bank1;
    // Bank 1 is read only when its read command went out cleanly; an error in either step returns
    // kLinkError.
    if (!link.link_error())
      bank1 = ReadReplyData(context, kBankReplyBuffer, layout::kTransferBlockSize);
    if (link.link_error())
      return {};
    if (ConfigImage::Intact(bank1))
      return {HeldConfiguration::Source::kBank1, std::move(bank1)};
  }
  // Reached when bank 1's check failed or its data were not intact; a flag left set by CheckBank
  // is not cleared here.
  return {HeldConfiguration::Source::kUnconfirmed, std::move(bank0)};
}

bool HasReadPassword(const std::vector<std::uint8_t>& data) {
  // Data too short to reach the password byte count as carrying no password, which keeps the index
  // in range.
  return data.size() > layout::kReadPassword && data[layout::kReadPassword] != 0;
}

bool ReadPasswordGiven(DeviceContext& context, const std::vector<std::uint8_t>& data) {
  if (!HasReadPassword(data))
    return true;
  // The stored password has a non-zero first byte, so it is never empty; a cancelled box, taken as
  // empty text, therefore never matches.
  const std::string typed = context.hooks()
                                .InputText("Check Read Password", "Please Input Read Password", "")
                                .value_or("");
  return typed == StoredReadPassword(data);
}

}  // namespace ledsign
