/*
 * Turns a plan of weighted stages into one shown percentage, a stage text and a time estimate.
 * Start resets the tracker, Enter moves forward to the next planned stage of a kind,
 * EnterUnplanned inserts a stage after the current one, Moved counts bytes within a stage, and
 * Finish or Stop ends the run. Every change goes through Computed and Show, and Show calls the
 * sink only when the shown value differs. All of them except Start do nothing once running() is
 * false.
 */
#include "protocol/overall_progress.h"

#include <algorithm>

namespace ledsign {
namespace {

// " 1 of 2" for a stage that is one of several, else `alone`.
std::string Numbered(const Stage& stage, const std::string& several, const std::string& alone) {
  // A count of zero or less marks a stage that stands alone; {kErase, number 1, count 2} gives
  // "Erasing bank 1 of 2".
  if (stage.count <= 0)
    return alone;
  return several + " " + std::to_string(stage.number) + " of " + std::to_string(stage.count);
}

}  // namespace

std::string StageText(const Stage& stage) {
  switch (stage.kind) {
    case StageKind::kPrepare:
      return "Preparing the configuration";
    case StageKind::kSearch:
      return "Searching for the module";
    case StageKind::kIdentify:
      return "Identifying the module";
    case StageKind::kBackup:
      return "Backing up the module's configuration";
    case StageKind::kRead:
      return "Reading the configuration";
    case StageKind::kRepair:
      return "Repairing the damaged bank";
    case StageKind::kErase:
      return Numbered(stage, "Erasing bank", "Erasing the bank");
    case StageKind::kWrite:
      return Numbered(stage, "Writing bank", "Writing the bank");
    case StageKind::kReadBack:
      return Numbered(stage, "Checking bank", "Checking the bank");
    case StageKind::kCompare:
      return "Comparing with the module";
    case StageKind::kSendCommand:
      return Numbered(stage, "Sending command", "Sending the command");
    case StageKind::kSendPage:
      return "Sending the page";
  }
  // Reached only for a value outside the enum.
  return {};
}

std::string OperationName(OperationKind operation) {
  switch (operation) {
    case OperationKind::kRead:
      return "Read";
    case OperationKind::kWrite:
      return "Write";
    case OperationKind::kVerify:
      return "Verify";
    case OperationKind::kCheckFirmware:
      return "Check Firmware";
    case OperationKind::kSignSend:
    case OperationKind::kPageSend:
      return "Send";
  }
  return {};
}

std::string OverallProgress::Text() const {
  const std::string percent_text = std::to_string(percent) + " %";
  switch (state) {
    case State::kIdle:
      return {};
    case State::kRunning: {
      std::string text = stage + " - " + percent_text;
      if (seconds_left)
        text += ", about " + std::to_string(*seconds_left) + " s left";
      return text;
    }
    case State::kDone:
      return OperationName(operation) + " complete - " + percent_text;
    case State::kStopped:
      return stage + " - stopped at " + percent_text;
  }
  return {};
}

void OverallProgressTracker::Start(ProgressPlan plan) {
  plan_ = std::move(plan);
  index_ = 0;
  moved_in_stage_ = 0;
  OverallProgress next;
  next.operation = plan_.operation;
  next.state = OverallProgress::State::kRunning;
  // Computed keeps the larger of the old and new percent, so without this reset a new run would
  // start at the last run's percent.
  shown_ = next;  // a new operation starts again from 0 %
  shown_ = Computed();
  sink_(shown_);
}

void OverallProgressTracker::Enter(StageKind kind) {
  if (!running())
    return;
  // Only stages after the current one are searched, so progress never goes back; an unknown kind
  // changes nothing, including the bytes moved.
  for (std::size_t n = index_ + 1; n < plan_.stages.size(); ++n) {
    if (plan_.stages[n].kind != kind)
      continue;
    moved_in_stage_ = 0;
    index_ = n;
    Update();
    return;
  }
}

void OverallProgressTracker::EnterUnplanned(const Stage& stage) {
  if (!running())
    return;
  // Inserted after the current stage: at index 0 of [Search, Read], a Repair makes [Search,
  // Repair, Read] and index becomes 1.
  const std::size_t at = plan_.stages.empty() ? 0 : index_ + 1;
  plan_.stages.insert(plan_.stages.begin() + static_cast<std::ptrdiff_t>(at), stage);
  index_ = at;
  moved_in_stage_ = 0;
  Update();
}

void OverallProgressTracker::Moved(std::size_t bytes) {
  if (!running())
    return;
  moved_in_stage_ += bytes;
  Update();
}

void OverallProgressTracker::Finish() {
  if (!running())
    return;
  OverallProgress next = shown_;
  next.state = OverallProgress::State::kDone;
  next.percent = 100;
  next.seconds_left.reset();
  Show(next);
}

void OverallProgressTracker::Stop() {
  if (!running())
    return;
  OverallProgress next = shown_;
  next.state = OverallProgress::State::kStopped;
  next.seconds_left.reset();
  Show(next);
}

void OverallProgressTracker::Update() {
  Show(Computed());
}

OverallProgress OverallProgressTracker::Computed() const {
  std::size_t total = 0;
  std::size_t done = 0;
  for (std::size_t n = 0; n < plan_.stages.size(); ++n) {
    // Earlier stages count in full and the current one is capped at its weight: with weights 100
    // and 300, at index 1 with 450 moved, done is 400 of 400, which is shown as 99 %.
    const std::size_t weight = plan_.stages[n].line_bytes;
    total += weight;
    if (n < index_)
      done += weight;
    else if (n == index_)
      done += std::min(moved_in_stage_, weight);
  }
  OverallProgress next = shown_;
  if (index_ < plan_.stages.size())
    next.stage = StageText(plan_.stages[index_]);
  // Only the end of the operation makes 100 %, and a plan that grew never takes a percent back.
  const int percent = total == 0 ? 0 : static_cast<int>(done * 100 / total);
  next.percent = std::max(shown_.percent, std::min(percent, 99));
  // The search may try ports that never answer: until it has found the module, the time cannot be
  // foreseen.
  const bool searching =
      index_ < plan_.stages.size() && (plan_.stages[index_].kind == StageKind::kSearch ||
                                       plan_.stages[index_].kind == StageKind::kPrepare);
  if (searching || total == 0) {
    next.seconds_left.reset();
  } else {
    const std::size_t left = total - done;
    // Rounds up and never shows less than 1 s: 2.5 × kLineBytesPerSecond bytes left shows 3 s.
    next.seconds_left =
        std::max<int>(1, static_cast<int>((left + kLineBytesPerSecond - 1) / kLineBytesPerSecond));
  }
  return next;
}

void OverallProgressTracker::Show(const OverallProgress& next) {
  // An unchanged value sends nothing to the sink.
  if (next == shown_)
    return;
  shown_ = next;
  sink_(shown_);
}

}  // namespace ledsign
