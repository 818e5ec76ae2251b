#pragma once
// Recording fakes of the windows' services: messages, file dialogs, the clock and the links.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_dialogs.h"
#include "common/prompter.h"
#include "signcmd/sign_sender.h"
#include "support/recording_prompter.h"
#include "sysmenu/pager_link.h"

namespace ledsign::testing {

using FakePrompter = RecordingPrompter;

class FakeClock : public Clock {
 public:
  void SleepMs(int) override {}
  void PreciseWaitMs(int) override {}
  std::int64_t NowMs() override { return 0; }
  LocalDateTime Now() override { return now; }
  LocalDateTime now{2026, 12, 7, 1, 22, 5};
};

class FakeFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override {
    requests.push_back(request);
    FailIfAsked();
    return open_answer;
  }
  std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override {
    requests.push_back(request);
    FailIfAsked();
    return save_answer;
  }
  void FailIfAsked() const {
    if (!failure.empty())
      throw std::runtime_error(failure);
  }
  std::optional<std::string> open_answer;
  std::optional<std::string> save_answer;
  std::string failure;  // when set, a dialog that cannot be shown: asking throws it
  std::vector<FileDialogRequest> requests;
};

// A module that takes pages until the page numbered fail_at (0-based), which it refuses.
class FakeSignLink : public SignLink {
 public:
  bool ConnectModule() override { return ++connects, module_present; }
  void ClosePort() override { ++closes; }
  void ClearLinkError() override { error = false; }
  bool LinkError() const override { return error; }
  void SendCommandPage(const std::string& command) override {
    if (during_send)
      during_send();
    if (static_cast<int>(sent.size()) == fail_at)
      error = true;
    sent.push_back(command);
  }
  void SetProgressMax(int maximum) override { progress_max = maximum; }
  void SetProgressPosition(int position) override { progress_position = position; }
  void Show(const Message& message) override { shown.push_back(message); }

  bool module_present = true;
  int fail_at = -1;
  bool error = false;
  int connects = 0;
  int closes = 0;
  int progress_max = -1;
  int progress_position = -1;
  std::vector<std::string> sent;
  std::vector<Message> shown;
  std::function<void()> during_send;  // what the user does while a page waits for the module
};

// Records the pages handed over; the module search and the outcome messages belong to the device
// operation behind the link.
class FakePagerLink : public PagerLink {
 public:
  void DirectSend(const PageRequest& page) override {
    if (during_send)
      during_send();
    sent.push_back(page);
  }

  std::vector<PageRequest> sent;
  std::function<void()> during_send;  // what the user does while the page waits for the module
};

}  // namespace ledsign::testing
