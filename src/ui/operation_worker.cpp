/*
 * Runs device operations on one long-lived thread and carries their results and GUI work back to
 * the GUI thread. Start stores a Job under `mutex_` and wakes Loop, which runs `work` without the
 * lock and then posts a completion task. From the worker, Post and Call go through Enqueue into
 * `tasks_`, and one queued RunTasks call drains them on the GUI thread. Call blocks on `answered_`
 * until RunTasks marks its Reply done or Abandon sets `abandoned_`. Abandon drops pending tasks,
 * wakes both waits and joins the thread.
 */
#include "ui/operation_worker.h"

#include <QtGlobal>
#include <utility>

namespace ledsign {

OperationWorker::OperationWorker(QObject* parent) : QObject(parent) {
  // The thread captures `this`, so it must be joined before the members go; the destructor's
  // Abandon does that.
  thread_ = std::thread([this] { Loop(); });
}

OperationWorker::~OperationWorker() {
  Abandon();
}

bool OperationWorker::Start(std::function<void()> work,
                            std::function<void(std::exception_ptr)> done) {
  // `running_` stays true until the posted completion task clears it, not just until `work`
  // returns.
  if (running_)
    return false;
  {
    const std::lock_guard lock(mutex_);
    // After Abandon, Loop has returned, so a job stored now would never run.
    if (abandoned_)
      return false;
    job_ = Job{std::move(work), std::move(done)};
  }
  running_ = true;
  job_ready_.notify_one();
  return true;
}

void OperationWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The predicate also covers a notify that came before the wait began, and spurious wakeups.
    job_ready_.wait(lock, [this] { return abandoned_ || job_.has_value(); });
    if (abandoned_)
      return;
    Job job = std::move(*job_);
    job_.reset();
    // `work` runs unlocked because its Post and Call lock `mutex_` themselves.
    lock.unlock();
    std::exception_ptr error;
    try {
      job.work();
    } catch (...) {
      error = std::current_exception();
    }
    job.work = nullptr;  // what the operation held goes on the thread that used it
    Post([this, done = std::move(job.done), error] {
      // Cleared before `done`, so `done` may Start the next operation.
      running_ = false;
      if (done)
        done(error);
      emit finished();
    });
    lock.lock();
  }
}

bool OperationWorker::Enqueue(Task task) {
  {
    const std::lock_guard lock(mutex_);
    if (abandoned_)
      return false;
    tasks_.push_back(std::move(task));
    // If a wake is already pending, that RunTasks call will find this task. Three quick Posts
    // queue a single invocation.
    if (std::exchange(wake_pending_, true))
      return true;
  }
  QMetaObject::invokeMethod(this, &OperationWorker::RunTasks, Qt::QueuedConnection);
  return true;
}

void OperationWorker::Post(std::function<void()> task) {
  Enqueue(Task{std::move(task), nullptr});
}

bool OperationWorker::Call(const std::function<void()>& task) {
  auto reply = std::make_shared<Reply>();
  if (!Enqueue(Task{task, reply}))
    return false;
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return reply->done || abandoned_; });
  if (!reply->done)
    return false;
  if (reply->error)
    std::rethrow_exception(reply->error);
  return true;
}

void OperationWorker::RunTasks() {
  std::size_t count = 0;
  {
    const std::lock_guard lock(mutex_);
    // Cleared before reading the count, so a task enqueued after this point queues a fresh
    // RunTasks.
    wake_pending_ = false;
    count = tasks_.size();
  }
  // Only the tasks there now: a worker that keeps posting cannot hold the GUI thread here; what it
  // posts meanwhile has woken it again.
  for (; count > 0; --count) {
    Task task;
    {
      const std::lock_guard lock(mutex_);
      // Abandon may clear the queue between iterations.
      if (abandoned_ || tasks_.empty())
        return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    std::exception_ptr error;
    try {
      task.run();
    } catch (...) {
      error = std::current_exception();
    }
    // Destroyed before the reply is signalled, because the Call returning ends those locals.
    task.run = nullptr;  // may refer to the waiting worker's locals
    if (task.reply) {
      {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so Call's predicate sees both fields together.
        task.reply->done = true;
        task.reply->error = error;
      }
      answered_.notify_all();
    } else if (error) {
      // A posted task only shows something; what it threw must not pass through the event loop.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        qWarning("device operation: %s", e.what());
      } catch (...) {
        qWarning("device operation: unknown error");
      }
    }
  }
}

void OperationWorker::Abandon() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    // Dropped tasks never get `done`, so their waiting Calls return false through `abandoned_`.
    tasks_.clear();
  }
  answered_.notify_all();
  job_ready_.notify_all();
  // A second Abandon, as from the destructor after an explicit call, finds the thread already
  // joined.
  if (thread_.joinable())
    thread_.join();
}

}  // namespace ledsign
