/*
 * Sends one pager test page through the module. The frame length is worked out beforehand for the
 * progress plan, and again after the module search for the progress bar; RunDeviceOperation then
 * runs the search, the send and the result message.
 */
#include "protocol/direct_send.h"

#include "protocol/frame.h"
#include "protocol/module_search.h"
#include "protocol/operation_support.h"
#include "protocol/progress_plans.h"

namespace ledsign {

int PageFrameLength(DeviceContext& context, const PageRequest& request) {
  // Builds the record with the current sequence and time but frames it under NextSequence, the
  // byte AdvanceSequence hands the next sent frame; stuffing depends on every byte including the
  // checksum, so the exact values are needed.
  const auto record = BuildPageRecord(request, context.sequence(), context.clock().Now());
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&record);
  if (bytes == nullptr)
    return 0;
  const auto frame = BuildFrame(NextSequence(context.sequence()), kCmdData, 0,
                                static_cast<std::uint16_t>(bytes->size()), *bytes);
  return static_cast<int>(EncodeFrame(frame).size());
}

Outcome DirectSend(DeviceContext& context, const PageRequest& request) {
  // Worked out before the search for the progress plan; a rejected request gives 0.
  const auto frame_bytes = static_cast<std::size_t>(PageFrameLength(context, request));
  return RunDeviceOperation(context, PageSendPlan(frame_bytes), [&] {
    DeviceHooks& hooks = context.hooks();
    if (!ConnectModule(context)) {
      TellModuleNotFound(context);
      return Outcome::kFailed;
    }
    context.link().ClearLinkError();
    // The module search's probe has moved the bar; the page's frame alone fills it.
    hooks.SetProgressPosition(0);
    // Worked out again, since the search's frames have moved the sequence byte and the clock since
    // the first figure.
    hooks.SetProgressMax(PageFrameLength(context, request));
    context.overall().Enter(StageKind::kSendPage);
    const PageResult result = SendPage(context, request);
    // A rejected request has already shown its own message, so no result text follows.
    if (result != PageResult::kRejected)
      hooks.ShowMessage(
          PlainMessage(result == PageResult::kSent ? "Send Success!" : "Send Error!"));
    hooks.SetProgressPosition(0);
    return result == PageResult::kSent ? Outcome::kSuccess : Outcome::kFailed;
  });
}

}  // namespace ledsign
