#include <algorithm>

#include "image/image_layout.h"
#include "protocol/banks.h"
#include "protocol/commands.h"
#include "protocol/frame.h"
#include "protocol/held_configuration.h"
#include "protocol/identification.h"
#include "protocol/module_search.h"
#include "protocol/operation_support.h"
#include "protocol/progress_plans.h"

namespace ledsign {
namespace {

constexpr std::size_t kBankReplyBuffer = 10000;

// The steps Write and Verify begin with: nullopt when the operation goes on, else how it ended.
std::optional<Outcome> Begin(DeviceContext& context, bool check_frequency) {
  DeviceHooks& hooks = context.hooks();
  if (const std::optional<Message> failure = hooks.PackSelectedProfile()) {
    hooks.ShowMessage(*failure);
    return Outcome::kFailed;
  }
  // A frequency the rule refuses stops the command before the module is searched, so nothing on
  // the module is touched and no success follows the rule's message.
  if (check_frequency && !hooks.RunFrequencyExitRule())
    return Outcome::kRejected;
  hooks.EnableWrite1(false);
  context.link().ClearLinkError();
  hooks.SetStatus(" Verify ......");
  hooks.SetProgressMax(27);
  hooks.SetProgressPosition(0);
  context.overall().Enter(StageKind::kSearch);
  if (!ConnectModule(context)) {
    ReportModuleNotFound(context);
    hooks.EnableWrite1(true);
    return Outcome::kFailed;
  }
  context.overall().Enter(StageKind::kIdentify);
  return std::nullopt;
}

Outcome Refuse(DeviceContext& context) {
  DeviceHooks& hooks = context.hooks();
  hooks.EnableWrite1(true);
  hooks.SetProgressPosition(0);
  hooks.SetStatus(kStatusReady);
  ClosePort(context);
  return Outcome::kFailed;
}

// Keeps the configuration the module holds before anything is erased: nullopt when the Write
// goes on, else how it ended. A module without a configuration Read would take gets no backup.
std::optional<Outcome> BackUp(DeviceContext& context, const WriteOptions& options) {
  DeviceHooks& hooks = context.hooks();
  context.overall().Enter(StageKind::kBackup);
  const HeldConfiguration held = ReadHeldConfiguration(context);
  if (held.source == HeldConfiguration::Source::kLinkError || context.link().link_error())
    return Refuse(context);  // the time-out has been reported; a Write would fail the same way
  if (held.source == HeldConfiguration::Source::kUnconfirmed ||
      !ConfigImage::SignatureAccepted(held.data)) {
    hooks.ReportBackup("No backup: the module holds no valid configuration");
    return std::nullopt;
  }
  if (!ReadPasswordGiven(context, held.data)) {
    if (options.refuse_without_password) {
      hooks.ShowMessage(*options.refuse_without_password);
      return Refuse(context);
    }
    if (!hooks.AskYesNo(Message{"Write without a backup?", kAppTitle, Icon::Question}))
      return Refuse(context);
    hooks.ReportBackup("No backup: the read password was not given");
    return std::nullopt;
  }
  ConfigImage copy;
  copy.Load(std::span<const std::uint8_t>(held.data.data(), layout::kImageSize));
  std::string reason;
  const std::optional<std::string> path = options.backup->Save(copy, reason);
  if (!path) {
    hooks.ShowMessage(
        PlainMessage("The backup could not be saved (" + reason + "); nothing was written."));
    return Refuse(context);
  }
  hooks.ReportBackup("Backup: " + *path);
  return std::nullopt;
}

Outcome Write(DeviceContext& context, ConfigImage& image, const WriteOptions& options) {
  DeviceHooks& hooks = context.hooks();
  SerialLink& link = context.link();
  if (const std::optional<Outcome> ended = Begin(context, /*check_frequency=*/true))
    return *ended;

  bool refused = false;
  if (IsFlexModel(ReadModelBlock(context))) {
    hooks.ShowMessage(PlainMessage("The firmware is not POCSAG ! "));
    refused = true;
  }
  if (const std::optional<Message> failure = CheckVersion(context, image, VersionPurpose::kWrite)) {
    hooks.ShowMessage(*failure);
    return Refuse(context);
  }
  // The words are encoded again for this module's firmware generation; a refusal now ends the
  // Write before anything is erased.
  if (!hooks.RunFrequencyExitRule()) {
    Refuse(context);
    return Outcome::kRejected;
  }
  const int status = BankStatus(context);
  if (status == 0 &&
      !hooks.AskYesNo(Message{"The program data is wrong ! Are you sure to overwrite ?", "Version",
                              Icon::Exclamation}))
    refused = true;
  if (refused)
    return Refuse(context);
  if (options.backup != nullptr) {
    if (const std::optional<Outcome> ended = BackUp(context, options))
      return *ended;
  }

  // The bank holding the only valid copy is written last, so a failure part-way always leaves
  // one valid bank behind.
  const int order[2] = {status == 2 ? 0 : 1, status == 2 ? 1 : 0};
  context.transfer_block() = image.MakeTransferBlock();

  for (int step = 0; step < 2 && !link.link_error(); ++step) {
    const int bank = order[step];
    context.set_waiting_mode(step == 1);
    WriteBank(context, bank);
    context.set_waiting_mode(false);
    if (link.link_error()) {
      hooks.EnableWrite1(true);
      hooks.ShowMessage(PlainMessage(kTransmitError));
      hooks.SetProgressPosition(0);
      ClosePort(context);
      hooks.SetStatus(" Ready ......");
      return Outcome::kFailed;
    }
    context.overall().Enter(StageKind::kReadBack);
    hooks.SetStatus(step == 0 ? " Read ......" : " Waiting ......");
    hooks.SetProgressMax(4094);
    hooks.SetProgressPosition(0);
    SendCommand(context, layout::BankAddress(bank), layout::kTransferBlockSize, kCmdRead);
    const std::vector<std::uint8_t> back =
        ReadReplyData(context, kBankReplyBuffer, layout::kTransferBlockSize);
    if (!std::equal(back.begin(), back.end(), context.transfer_block().begin())) {
      hooks.ShowMessage(PlainMessage(VerifyErrorText(context.sequence())));
      hooks.EnableWrite1(true);
      hooks.SetProgressPosition(0);
      return Outcome::kFailed;  // the port stays open; the next module search closes it
    }
  }

  const bool failed = link.link_error();
  hooks.ShowMessage(PlainMessage(failed ? kTransmitError : "Transmit Success!"));
  hooks.SetProgressPosition(0);
  ClosePort(context);
  hooks.EnableWrite1(true);
  hooks.SetStatus(kStatusReady);
  return failed ? Outcome::kFailed : Outcome::kSuccess;
}

Outcome Verify(DeviceContext& context, ConfigImage& image, const VerifyOptions& options) {
  DeviceHooks& hooks = context.hooks();
  if (const std::optional<Outcome> ended = Begin(context, options.as_written))
    return *ended;
  if (options.as_written) {
    // The same changes Write makes before it writes, so that a module Write has just written
    // passes.
    if (const std::optional<Message> failure =
            CheckVersion(context, image, VersionPurpose::kWrite)) {
      hooks.ShowMessage(*failure);
      return Refuse(context);
    }
    if (!hooks.RunFrequencyExitRule()) {
      Refuse(context);
      return Outcome::kRejected;
    }
  }
  context.overall().Enter(StageKind::kCompare);
  hooks.SetStatus(" Read ......");
  hooks.SetProgressMax(4094);
  hooks.SetProgressPosition(0);
  SendCommand(context, layout::BankAddress(0), layout::kImageSize, kCmdRead);
  const std::vector<std::uint8_t> module =
      ReadReplyData(context, kBankReplyBuffer, layout::kChecksum);
  if (options.module_bytes != nullptr && !context.link().link_error())
    *options.module_bytes = module;
  // The checksum bytes are left out: the image's own may not have been stamped yet.
  if (!std::equal(module.begin(), module.end(), image.Dump().begin())) {
    const Message error = PlainMessage(VerifyErrorText(context.sequence()));
    if (options.describe_differences && !context.link().link_error())
      hooks.ShowDetailedMessage(error, options.describe_differences(module));
    else
      hooks.ShowMessage(error);
    hooks.EnableWrite1(true);
    hooks.SetProgressPosition(0);
    return Outcome::kFailed;  // the port stays open; the next module search closes it
  }
  const bool failed = context.link().link_error();
  hooks.ShowMessage(PlainMessage(failed ? "Verify Error!" : "Verify Success!"));
  hooks.SetProgressPosition(0);
  ClosePort(context);
  hooks.EnableWrite1(true);
  hooks.SetStatus(kStatusReady);
  return failed ? Outcome::kFailed : Outcome::kSuccess;
}

Outcome Firmware(DeviceContext& context) {
  DeviceHooks& hooks = context.hooks();
  context.link().ClearLinkError();
  if (!ConnectModule(context)) {
    ReportModuleNotFound(context);
    return Outcome::kFailed;
  }
  context.overall().Enter(StageKind::kIdentify);
  const std::string text = ReadModelBlock(context);
  hooks.ShowMessage(PlainMessage(text.empty() ? kReadErrorText : text));
  ClosePort(context);
  hooks.SetProgressPosition(0);
  return text.empty() ? Outcome::kFailed : Outcome::kSuccess;
}

}  // namespace

Outcome WriteModule(DeviceContext& context, ConfigImage& image, const WriteOptions& options) {
  return RunDeviceOperation(context, WritePlan(options.backup != nullptr),
                            [&] { return Write(context, image, options); });
}

Outcome VerifyModule(DeviceContext& context, ConfigImage& image, const VerifyOptions& options) {
  return RunDeviceOperation(context, VerifyPlan(options.as_written),
                            [&] { return Verify(context, image, options); });
}

Outcome CheckFirmware(DeviceContext& context) {
  return RunDeviceOperation(context, FirmwarePlan(), [&] { return Firmware(context); });
}

}  // namespace ledsign
