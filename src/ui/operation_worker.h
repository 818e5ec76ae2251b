#pragma once
// The thread the window's device operations run on, and its way back to the GUI thread. One
// long-lived worker takes one operation at a time: the window allows no second one meanwhile, and
// the worker's life is the window's, so no thread outlives what the operation works with.
//
// What the operation hands to the GUI thread goes through a queue of its own under a standard
// mutex: the tasks run there in the order they were handed over, and a task's data are published
// by that mutex rather than by the event loop's internals. A queued call only wakes the GUI thread.

#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ledsign {

class OperationWorker : public QObject {
  Q_OBJECT

 public:
  explicit OperationWorker(QObject* parent = nullptr);
  // Abandon(), then the worker ends.
  ~OperationWorker() override;
  OperationWorker(const OperationWorker&) = delete;
  OperationWorker& operator=(const OperationWorker&) = delete;

  // GUI thread. Runs `work` on the worker; once it has ended, `done` runs on the GUI thread with
  // what `work` threw (null when nothing). False, and nothing runs, while an operation is running.
  bool Start(std::function<void()> work, std::function<void(std::exception_ptr)> done);
  // GUI thread: from Start until `done` has run.
  bool Running() const { return running_; }

  // Worker thread. `task` runs on the GUI thread after every task handed over before it; this
  // returns at once.
  void Post(std::function<void()> task);
  // Worker thread. Runs `task` on the GUI thread and waits until it has ended; what it throws is
  // thrown here. False when the window was abandoned: the task did not run.
  bool Call(const std::function<void()>& task);

  // GUI thread, when the window goes away under an operation: the tasks not yet run are dropped
  // and every later Call returns false at once (questions answer No), so the operation runs to its
  // end without the window; then the worker ends. Must not be called from inside a task.
  void Abandon();

 signals:
  // After `done` of each operation.
  void finished();

 private:
  struct Reply {
    bool done = false;
    std::exception_ptr error;
  };
  struct Task {
    std::function<void()> run;
    std::shared_ptr<Reply> reply;  // null for a posted task
  };
  struct Job {
    std::function<void()> work;
    std::function<void(std::exception_ptr)> done;
  };

  void Loop();
  // Hands `task` over; false when abandoned.
  bool Enqueue(Task task);
  // GUI thread: the tasks queued when it was woken.
  void RunTasks();

  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable answered_;
  std::optional<Job> job_;
  std::deque<Task> tasks_;
  bool wake_pending_ = false;
  bool abandoned_ = false;
  bool running_ = false;  // GUI thread only
  std::thread thread_;
};

}  // namespace ledsign
