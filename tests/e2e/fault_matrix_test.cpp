// The fault matrix: a Write hit by each fault the virtual module can show, at every frame the
// Write sends, from each starting state of the banks; and a module that vanishes after each frame
// of a Write, a Read and a Verify. Every case runs the real serial port code against its own
// virtual module on a pseudo-terminal, with only the fixed pauses shortened. Most of a case's time
// is spent sitting out a time-out, so the cases run side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/module_on_pty.h"
#include "protocol/operations.h"
#include "sim/virtual_module.h"

namespace ledsign {
namespace {

using testing::Configuration;

constexpr int kWorkers = 24;

bool BankValid(const TransferBlock& bank) {
  return ConfigImage::BankValid(std::span(bank).subspan(4094, 6));
}

// The configuration the module holds before; the one the Write brings.
const TransferBlock& OldBank() {
  static const TransferBlock bank = sim::SealedBank(Configuration(1000).Dump());
  return bank;
}
ConfigImage NewConfiguration() {
  return Configuration(2000);
}

enum class Banks { kBoth, kOnly0, kOnly1 };
constexpr Banks kAllBanks[] = {Banks::kBoth, Banks::kOnly0, Banks::kOnly1};
const char* BanksName(Banks banks) {
  switch (banks) {
    case Banks::kBoth:
      return "both banks valid";
    case Banks::kOnly0:
      return "only bank 0 valid";
    case Banks::kOnly1:
      return "only bank 1 valid";
  }
  return "?";
}

constexpr sim::FaultKind kAllKinds[] = {sim::FaultKind::kRefuse, sim::FaultKind::kSilent,
                                        sim::FaultKind::kGarbage, sim::FaultKind::kShort,
                                        sim::FaultKind::kEarlyEnd};

enum class Operation { kWrite, kRead, kVerify };
const char* OperationName(Operation op) {
  return op == Operation::kWrite ? "Write" : op == Operation::kRead ? "Read" : "Verify";
}

sim::ModuleSetup StartingBanks(Banks banks) {
  sim::ModuleSetup setup;
  if (banks != Banks::kOnly1)
    setup.banks[0] = OldBank();
  if (banks != Banks::kOnly0)
    setup.banks[1] = OldBank();
  return setup;
}

// The program's side of one case: the real port on the module's device.
struct Host {
  PosixSerialDevice device;
  TCommPort port{device};
  testing::QuickPauseClock clock;
  testing::RecordingDeviceHooks hooks;
  testing::NoPorts enumerator;
  DeviceContext context{port, clock, hooks, enumerator};
};

struct Result {
  Outcome outcome = Outcome::kFailed;
  TransferBlock bank0{};
  TransferBlock bank1{};
  TransferBlock sealed{};  // what the Write sent, when it got that far
  int frames = 0;          // frames the module received
  bool vanished = false;
  std::vector<std::string> messages;
  ImageBytes image_after{};
  std::string error;  // the module could not be served
};

int FramesReceived(const sim::PtyModuleServer& server) {
  int frames = 0;
  server.Inspect([&](const sim::VirtualModule& m) { frames = m.frames_received(); });
  return frames;
}

// Runs `op` against a module set up as `setup`. With `vanish_at` > 0 the module disappears
// (stops serving and closes its end of the line) when it receives that frame, before answering
// it: the frame is ignored, and the program's next wait for the answer finds the module gone.
Result RunCase(sim::ModuleSetup setup, Operation op, int vanish_at = 0) {
  Result result;
  if (vanish_at > 0)
    setup.faults = {sim::Fault{sim::FaultKind::kSilent, vanish_at, std::nullopt, 0}};
  std::unique_ptr<sim::PtyModuleServer> server;
  try {
    server = std::make_unique<sim::PtyModuleServer>(setup);
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  server->Start();
  Host host;
  host.context.set_port_list({server->device_path()});
  host.hooks.answers = {true, true};  // overwrite when no bank looks valid
  const auto snapshot = [&] {
    result.bank0 = server->Bank(0);
    result.bank1 = server->Bank(1);
    result.frames = FramesReceived(*server);
  };
  if (vanish_at > 0) {
    host.hooks.on_pump = [&] {
      if (!server || FramesReceived(*server) < vanish_at)
        return;
      server->Stop();
      snapshot();
      result.vanished = true;
      server.reset();
    };
  }
  // Read starts from a configuration of its own, to tell whether the module's replaced it.
  ConfigImage image = op == Operation::kRead ? Configuration(3000) : NewConfiguration();
  switch (op) {
    case Operation::kWrite:
      result.outcome = WriteModule(host.context, image);
      result.sealed = host.context.transfer_block();
      break;
    case Operation::kRead:
      result.outcome = ReadModule(host.context, image);
      break;
    case Operation::kVerify:
      result.outcome = VerifyModule(host.context, image);
      break;
  }
  result.image_after = image.Dump();
  result.messages = host.hooks.MessageTexts();
  if (host.port.IsOpen())
    host.port.Close();
  if (server) {
    server->Stop();
    snapshot();
    if (!server->Error().empty())
      result.error = server->Error();
  }
  return result;
}

// At least one bank holds a valid configuration, the old or the new one.
bool KeepsAConfiguration(const Result& r) {
  for (const TransferBlock* bank : {&r.bank0, &r.bank1}) {
    if (BankValid(*bank) && (*bank == OldBank() || *bank == r.sealed))
      return true;
  }
  return false;
}

std::uint32_t Capcode1(const ImageBytes& bytes) {
  ConfigImage image;
  image.Load(bytes);
  return image.capcode(0);
}

bool Says(const Result& r, const std::string& text) {
  return std::find(r.messages.begin(), r.messages.end(), text) != r.messages.end();
}

std::vector<std::string> CheckWrite(const Result& r) {
  std::vector<std::string> problems;
  if (!r.error.empty())
    problems.push_back("module: " + r.error);
  if (!KeepsAConfiguration(r))
    problems.push_back("no bank holds a valid configuration any more");
  const bool completed = r.bank0 == r.sealed && r.bank1 == r.sealed;
  if (r.outcome == Outcome::kSuccess && !completed)
    problems.push_back("success reported for a write that did not complete");
  if (Says(r, "Transmit Success!") != (r.outcome == Outcome::kSuccess))
    problems.push_back("\"Transmit Success!\" does not match the outcome");
  return problems;
}

struct Case {
  std::string name;
  std::function<std::vector<std::string>()> run;
};

// Runs the cases on kWorkers threads; the problems of each case, by case.
std::vector<std::vector<std::string>> RunAll(const std::vector<Case>& cases) {
  std::vector<std::vector<std::string>> problems(cases.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < cases.size(); i = next++)
        problems[i] = cases[i].run();
    });
  }
  for (std::thread& worker : workers)
    worker.join();
  return problems;
}

int ReportProblems(const std::vector<Case>& cases,
                   const std::vector<std::vector<std::string>>& problems) {
  int failed = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (const std::string& problem : problems[i])
      ADD_FAILURE() << cases[i].name << ": " << problem;
    failed += problems[i].empty() ? 0 : 1;
  }
  return failed;
}

TEST(FaultMatrix, NoFaultInAnyFrameOfAWriteLosesTheConfigurationOrReportsSuccess) {
  // The frames of a Write that meets no fault, from each starting state.
  int frames[3] = {};
  for (const Banks banks : kAllBanks) {
    const Result clean = RunCase(StartingBanks(banks), Operation::kWrite);
    ASSERT_EQ(clean.error, "");
    ASSERT_EQ(clean.outcome, Outcome::kSuccess) << BanksName(banks);
    frames[static_cast<int>(banks)] = clean.frames;
  }

  std::vector<Case> cases;
  std::mutex mutex;
  int successes = 0;
  for (const Banks banks : kAllBanks) {
    for (const sim::FaultKind kind : kAllKinds) {
      for (int frame = 1; frame <= frames[static_cast<int>(banks)]; ++frame) {
        const std::string name = std::string(sim::FaultKindName(kind)) + " at frame " +
                                 std::to_string(frame) + ", " + BanksName(banks);
        cases.push_back(
            {name, [=, &mutex, &successes] {
               sim::ModuleSetup setup = StartingBanks(banks);
               setup.faults = {sim::Fault{kind, frame, std::nullopt, 0}};
               const Result r = RunCase(setup, Operation::kWrite);
               std::vector<std::string> problems = CheckWrite(r);
               // A stray end byte early in a reply is skipped; refusals and silence
               // always end a Write.
               const bool success = r.outcome == Outcome::kSuccess;
               if (kind == sim::FaultKind::kEarlyEnd && !success)
                 problems.push_back("an early end byte made the write fail");
               if ((kind == sim::FaultKind::kRefuse || kind == sim::FaultKind::kSilent) && success)
                 problems.push_back("the write succeeded through the fault");
               std::lock_guard lock(mutex);
               successes += success ? 1 : 0;
               return problems;
             }});
      }
    }
  }
  const auto problems = RunAll(cases);
  const int failed = ReportProblems(cases, problems);
  std::printf(
      "fault matrix: %zu Write cases (%d, %d, %d frames from each starting state x 5 "
      "fault kinds), %d reported success, %d broke a rule\n",
      cases.size(), frames[0], frames[1], frames[2], successes, failed);
  ::testing::Test::RecordProperty("cases", static_cast<int>(cases.size()));
}

TEST(FaultMatrix, AModuleThatVanishesMidOperationIsNeverReportedAsSuccess) {
  int frames[3] = {};
  for (const Operation op : {Operation::kWrite, Operation::kRead, Operation::kVerify}) {
    sim::ModuleSetup setup = StartingBanks(Banks::kBoth);
    if (op == Operation::kVerify)
      setup.banks[0] = sim::SealedBank(NewConfiguration().Dump());
    const Result clean = RunCase(setup, op);
    ASSERT_EQ(clean.error, "");
    ASSERT_EQ(clean.outcome, Outcome::kSuccess) << OperationName(op);
    frames[static_cast<int>(op)] = clean.frames;
  }

  std::vector<Case> cases;
  std::mutex mutex;
  int vanished = 0;
  for (const Operation op : {Operation::kWrite, Operation::kRead, Operation::kVerify}) {
    for (int frame = 1; frame <= frames[static_cast<int>(op)]; ++frame) {
      const std::string name =
          std::string(OperationName(op)) + ", module gone at frame " + std::to_string(frame);
      cases.push_back({name, [=, &mutex, &vanished] {
                         sim::ModuleSetup setup = StartingBanks(Banks::kBoth);
                         if (op == Operation::kVerify)
                           setup.banks[0] = sim::SealedBank(NewConfiguration().Dump());
                         const Result r = RunCase(setup, op, frame);
                         std::vector<std::string> problems;
                         if (!r.vanished)
                           problems.push_back("the module was never seen to vanish");
                         if (r.outcome == Outcome::kSuccess)
                           problems.push_back("reported success");
                         if (op == Operation::kWrite) {
                           for (std::string& p : CheckWrite(r))
                             problems.push_back(std::move(p));
                         }
                         if (op == Operation::kRead && Capcode1(r.image_after) != 3000)
                           problems.push_back("the program's configuration was replaced");
                         if (op == Operation::kVerify && Says(r, "Verify Success!"))
                           problems.push_back("\"Verify Success!\"");
                         std::lock_guard lock(mutex);
                         vanished += r.vanished ? 1 : 0;
                         return problems;
                       }});
    }
  }
  const auto problems = RunAll(cases);
  const int failed = ReportProblems(cases, problems);
  std::printf(
      "vanishing module: %zu cases (Write %d, Read %d, Verify %d frames), vanished in %d, "
      "%d broke a rule\n",
      cases.size(), frames[0], frames[1], frames[2], vanished, failed);
  ::testing::Test::RecordProperty("cases", static_cast<int>(cases.size()));
}

}  // namespace
}  // namespace ledsign
