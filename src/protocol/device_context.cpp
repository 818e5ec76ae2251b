/*
 * Builds the context's link and overall progress tracker and connects the link's byte counts to
 * the tracker. Also implements the busy flag that keeps device operations from overlapping:
 * TryBeginOperation hands out an OperationScope that sets the flag and clears it when destroyed.
 */
#include "protocol/device_context.h"

#include "protocol/frame.h"

namespace ledsign {

OperationScope::OperationScope(DeviceContext& context) : context_(&context) {
  context_->busy_ = true;
}

OperationScope::OperationScope(OperationScope&& other) noexcept : context_(other.context_) {
  // The moved-from scope lets go of its context so that only one destructor clears the flag.
  other.context_ = nullptr;
}

OperationScope::~OperationScope() {
  if (context_ != nullptr)
    context_->busy_ = false;
}

DeviceContext::DeviceContext(TCommPort& port, Clock& clock, DeviceHooks& hooks,
                             PortEnumerator& enumerator)
    : link_(port, clock, hooks),
      hooks_(hooks),
      enumerator_(enumerator),
      overall_([&hooks](const OverallProgress& progress) { hooks.SetOverallProgress(progress); }) {
  // The observer captures this, so it is tied to this object's address; copying is deleted.
  link_.set_traffic_observer([this](std::size_t bytes) { overall_.Moved(bytes); });
}

std::uint8_t DeviceContext::AdvanceSequence() {
  sequence_ = NextSequence(sequence_);
  return sequence_;
}

std::optional<OperationScope> DeviceContext::TryBeginOperation() {
  if (busy_)
    return std::nullopt;
  // Built in place inside the optional, since an OperationScope cannot be copied.
  return std::optional<OperationScope>(std::in_place, *this);
}

}  // namespace ledsign
