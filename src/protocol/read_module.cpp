/*
 * Reads the module's configuration into the image, run by RunDeviceOperation with the Read plan.
 * Read connects, checks the version, reads the held configuration, rewrites bank 0 when only bank
 * 1 held good data or asks the user when neither bank is confirmed, then checks the read password
 * and the signature before loading. Overall progress enters Identify and Read in plan order, plus
 * the unplanned repair.
 */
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

constexpr const char* kUnconfirmedQuestion =
    "Data Can not be confirmed ! Are you sure to copy it ?";

// The end of a Read that leaves the image as it was.
Outcome Abandon(DeviceContext& context) {
  // Ends without touching the image: writing re-enabled, status ready, progress at zero, port
  // closed.
  DeviceHooks& hooks = context.hooks();
  hooks.EnableWrite1(true);
  hooks.SetStatus(kStatusReady);
  hooks.SetProgressPosition(0);
  ClosePort(context);
  return Outcome::kFailed;
}

// Rewrites bank 0 from bank 1's good data, borrowing the transfer block.
bool RepairBankZero(DeviceContext& context, const std::vector<std::uint8_t>& data) {
  // The destructor puts the saved transfer block back and clears waiting mode on every way out, an
  // exception from WriteBank included, so the block is as it was after the repair.
  struct Restore {
    DeviceContext& context;
    TransferBlock saved;
    ~Restore() {
      context.transfer_block() = saved;
      context.set_waiting_mode(false);
    }
  } restore{context, context.transfer_block()};
  context.overall().EnterUnplanned(RepairStage());
  context.set_waiting_mode(true);
  TransferBlock& block = context.transfer_block();
  // Copies block.size() bytes, so `data` must hold at least that many.
  std::copy_n(data.begin(), block.size(), block.begin());
  SealTransferBlock(block);
  WriteBank(context, 0);
  return !context.link().link_error();
}

Outcome Read(DeviceContext& context, ConfigImage& image) {
  DeviceHooks& hooks = context.hooks();
  SerialLink& link = context.link();
  hooks.SetProgressMax(27);
  hooks.SetProgressPosition(0);
  link.ClearLinkError();
  if (!ConnectModule(context)) {
    ReportModuleNotFound(context);
    return Outcome::kFailed;
  }
  context.overall().Enter(StageKind::kIdentify);
  if (const std::optional<Message> failure = CheckVersion(context, image, VersionPurpose::kRead)) {
    hooks.ShowMessage(*failure);
    return Abandon(context);
  }

  context.overall().Enter(StageKind::kRead);
  HeldConfiguration held = ReadHeldConfiguration(context);
  std::vector<std::uint8_t>& data = held.data;
  switch (held.source) {
    // A link error ends the Read with no message and without the Abandon steps; only the port is
    // closed.
    case HeldConfiguration::Source::kLinkError:
      ClosePort(context);
      return Outcome::kFailed;
    case HeldConfiguration::Source::kBank1:
      if (!RepairBankZero(context, data)) {
        hooks.ShowMessage(PlainMessage("Read Error!"));
        return Abandon(context);
      }
      break;
    case HeldConfiguration::Source::kUnconfirmed:
      // Neither bank is known good: the user decides whether bank 0's data are taken.
      if (!hooks.AskYesNo(Message{kUnconfirmedQuestion, "Version", Icon::Exclamation}))
        return Abandon(context);
      break;
    case HeldConfiguration::Source::kBank0:
      break;
  }

  // The password and signature checks run on the chosen data before anything reaches the image.
  if (!ReadPasswordGiven(context, data)) {
    hooks.ShowMessage(PlainMessage("Read Password Error !"));
    ClosePort(context);
    hooks.EnableWrite1(true);
    hooks.SetProgressPosition(0);
    return Outcome::kFailed;
  }

  if (!ConfigImage::SignatureAccepted(data)) {
    ClosePort(context);
    hooks.ShowMessage(
        PlainMessage("The data of VRXM is not correct format, the data will discard !"));
    return Outcome::kFailed;
  }
  hooks.ShowMessage(PlainMessage("Read Sucess!"));
  ClosePort(context);
  // Only the first kImageSize bytes are loaded, so `data` must hold at least that many; the port
  // is already closed here.
  image.Load(std::span<const std::uint8_t>(data.data(), layout::kImageSize));
  hooks.Refresh();
  hooks.EnableWrite1(true);
  hooks.SetStatus(kStatusReady);
  hooks.SetProgressPosition(0);
  return Outcome::kSuccess;
}

}  // namespace

Outcome ReadModule(DeviceContext& context, ConfigImage& image) {
  return RunDeviceOperation(context, ReadPlan(), [&] { return Read(context, image); });
}

}  // namespace ledsign
