#pragma once
// How far one device operation has come as a whole, as a person reads it: the stage it is in, the
// percent of the whole job and, where it can be estimated, the time left. The progress bar of the
// status bar restarts with every transfer; this one runs once from 0 to 100 % over the whole
// operation and never goes back.
//
// The weight of each stage is the time it takes on the line, counted in bytes at the line's rate
// (a fixed pause counts as the bytes the line would have carried meanwhile), so the percent and
// the time left follow the bytes still to go.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ledsign {

// 19200 baud with 8 data bits, no parity and one stop bit: ten bits a byte.
inline constexpr int kLineBytesPerSecond = 1920;

enum class OperationKind { kRead, kWrite, kVerify, kCheckFirmware, kSignSend, kPageSend };

enum class StageKind {
  kPrepare,      // packing and checking the window's configuration before the search
  kSearch,       // the module search
  kIdentify,     // model and version blocks, bank checks
  kBackup,       // reading what the module holds before Write erases it
  kRead,         // reading the module's configuration
  kRepair,       // rewriting a damaged bank 0 from bank 1
  kErase,        // erasing a bank
  kWrite,        // writing a bank
  kReadBack,     // reading a written bank back
  kCompare,      // reading bank 0 to compare it with the window
  kSendCommand,  // one command of a sign's command set
  kSendPage,     // the test page
};

struct Stage {
  StageKind kind = StageKind::kSearch;
  // The stage's time on the line, in bytes at the line's rate, fixed pauses included.
  std::size_t line_bytes = 0;
  // "bank 1 of 2": number 1, count 2; count 0 for a stage that is the only one of its kind.
  int number = 0;
  int count = 0;
};

struct ProgressPlan {
  OperationKind operation = OperationKind::kRead;
  std::vector<Stage> stages;  // in the order the operation runs them; the first is the current
};

struct OverallProgress {
  enum class State {
    kIdle,     // no operation has run yet
    kRunning,  // percent below 100
    kDone,     // ended with success: 100 %
    kStopped,  // ended otherwise: the percent it had reached
  };

  OperationKind operation = OperationKind::kRead;
  State state = State::kIdle;
  std::string stage;  // "Writing bank 1 of 2"
  int percent = 0;
  std::optional<int> seconds_left;  // while running, where the bytes still to go tell it

  // "Writing bank 1 of 2 - 45 %, about 6 s left", "Write complete - 100 %",
  // "Writing bank 1 of 2 - stopped at 45 %"; empty while idle.
  std::string Text() const;

  friend bool operator==(const OverallProgress&, const OverallProgress&) = default;
};

// "Writing bank 1 of 2", "Sending command 3 of 12", "Searching for the module".
std::string StageText(const Stage& stage);
// "Write", "Read", "Send".
std::string OperationName(OperationKind operation);

// Follows one operation through its plan and tells `sink` whenever what a person sees changes.
class OverallProgressTracker {
 public:
  using Sink = std::function<void(const OverallProgress&)>;
  explicit OverallProgressTracker(Sink sink) : sink_(std::move(sink)) {}

  // A new operation at 0 %, in the plan's first stage.
  void Start(ProgressPlan plan);
  // The next stage of that kind after the current one; the stages passed count as done. When the
  // plan holds none, the current stage goes on (a step some paths take and others do not).
  void Enter(StageKind kind);
  // A stage the plan could not foresee (the repair of a damaged bank), right after the current.
  void EnterUnplanned(const Stage& stage);
  // Bytes that went over the line, either way, in the current stage.
  void Moved(std::size_t bytes);
  // The end: 100 % after success, else the percent reached.
  void Finish();
  void Stop();

  bool running() const { return shown_.state == OverallProgress::State::kRunning; }
  const OverallProgress& current() const { return shown_; }

 private:
  void Update();
  OverallProgress Computed() const;
  void Show(const OverallProgress& next);

  Sink sink_;
  ProgressPlan plan_;
  std::size_t index_ = 0;
  std::size_t moved_in_stage_ = 0;
  OverallProgress shown_;
};

}  // namespace ledsign
