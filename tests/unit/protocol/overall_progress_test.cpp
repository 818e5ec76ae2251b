// The overall progress: stages and bytes into percent, text and time left, only ever forward; and
// the stages each device operation reports on its way through a module.

#include <gtest/gtest.h>

#include <functional>

#include "protocol/banks.h"
#include "protocol/direct_send.h"
#include "protocol/operations.h"
#include "protocol/overall_progress.h"
#include "protocol/progress_plans.h"
#include "protocol_fixture.h"

namespace ledsign {
namespace {

// A search worth one second of the line, then two banks of two seconds each.
ProgressPlan TwoBankPlan() {
  // The plan is 9600 bytes in all: 1920 for the search and 3840 per bank. Each write stage carries
  // its number and the number of banks, for the text.
  return {OperationKind::kWrite,
          {{StageKind::kSearch, 1920},
           {StageKind::kWrite, 3840, 1, 2},
           {StageKind::kWrite, 3840, 2, 2}}};
}

struct TrackerCase {
  const char* name;
  // These calls are made on the tracker after Start with the two-bank plan.
  std::function<void(OverallProgressTracker&)> steps;
  std::string text;
  int percent;
};

void PrintTo(const TrackerCase& row, std::ostream* out) {
  *out << row.name;
}

class TrackerTable : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(TrackerTable, StagesAndBytesGiveTheTextAndPercent) {
  std::vector<OverallProgress> reports;
  // Every report the tracker sends is kept, so the last one can be compared with current().
  OverallProgressTracker tracker([&](const OverallProgress& p) { reports.push_back(p); });
  tracker.Start(TwoBankPlan());
  GetParam().steps(tracker);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().Text(), GetParam().text);
  EXPECT_EQ(reports.back().percent, GetParam().percent);
  // The last report must equal the tracker's current state, so nothing changes without being
  // reported.
  EXPECT_EQ(reports.back(), tracker.current());
}

using T = OverallProgressTracker;
// Percent is the bytes of finished stages plus the bytes moved in the current one, out of the
// plan's 9600. Entering the first bank gives 1920 of 9600, which is 20 %. Time left is the bytes
// still to come at 1920 a second, so 7680 bytes gives about 4 s; while searching no time is shown.
INSTANTIATE_TEST_SUITE_P(
    Tracker, TrackerTable,
    ::testing::Values(
        TrackerCase{"Start", [](T&) {}, "Searching for the module - 0 %", 0},
        // The ports that do not answer cannot be foreseen: no time while searching.
        TrackerCase{"BytesOfTheSearch", [](T& p) { p.Moved(960); },
                    "Searching for the module - 10 %", 10},
        TrackerCase{"FirstBank", [](T& p) { p.Enter(StageKind::kWrite); },
                    "Writing bank 1 of 2 - 20 %, about 4 s left", 20},
        TrackerCase{"HalfOfTheSecondBank",
                    [](T& p) {
                      p.Enter(StageKind::kWrite);
                      p.Enter(StageKind::kWrite);
                      // 1920 + 3840 + 1920 = 7680 of 9600 is 80 %, and the 1920 bytes still to
                      // come are about 1 s.
                      p.Moved(1920);
                    },
                    "Writing bank 2 of 2 - 80 %, about 1 s left", 80},
        // Stuffing puts more bytes on the line than planned: the stage never counts more than
        // its own share.
        TrackerCase{"MoreBytesThanPlanned",
                    [](T& p) {
                      p.Enter(StageKind::kWrite);
                      // The 100000 bytes count only as the bank's 3840. So 5760 of 9600 is 60 %,
                      // with 3840 left, about 2 s.
                      p.Moved(100000);
                    },
                    "Writing bank 1 of 2 - 60 %, about 2 s left", 60},
        TrackerCase{"EveryByteMovedIsStill99",
                    [](T& p) {
                      p.Enter(StageKind::kWrite);
                      p.Enter(StageKind::kWrite);
                      // All 9600 bytes are moved, yet the percent stops at 99 and the time at
                      // about 1 s; only Finish reports 100.
                      p.Moved(3840);
                    },
                    "Writing bank 2 of 2 - 99 %, about 1 s left", 99},
        TrackerCase{"AStageThePlanLacksKeepsTheCurrent",
                    [](T& p) {
                      p.Enter(StageKind::kWrite);
                      // The plan has no erase stage, so Enter(kErase) leaves the tracker on bank
                      // 1.
                      p.Enter(StageKind::kErase);
                    },
                    "Writing bank 1 of 2 - 20 %, about 4 s left", 20},
        TrackerCase{"Finished", [](T& p) { p.Finish(); }, "Write complete - 100 %", 100},
        TrackerCase{"StoppedStaysWhereItWas",
                    [](T& p) {
                      p.Enter(StageKind::kWrite);
                      p.Moved(1920);
                      // 3840 of 9600 is 40 %. The stopped report keeps that percent and shows no
                      // time left.
                      p.Stop();
                    },
                    "Writing bank 1 of 2 - stopped at 40 %", 40},
        TrackerCase{"NothingMovesAfterTheEnd",
                    [](T& p) {
                      // After Stop, neither Enter, Moved nor Finish changes what is shown.
                      p.Stop();
                      p.Enter(StageKind::kWrite);
                      p.Moved(5000);
                      p.Finish();
                    },
                    "Searching for the module - stopped at 0 %", 0},
        TrackerCase{"ANewOperationStartsFromZero",
                    [](T& p) {
                      p.Finish();
                      // Start takes the new plan and begins at 0 again, even after Finish.
                      p.Start({OperationKind::kSignSend,
                               {{StageKind::kSearch, 100}, {StageKind::kSendCommand, 100, 1, 12}}});
                      // 100 of 200 bytes is 50 %. The 100 bytes left still read as about 1 s, and
                      // the numbers 1 and 12 in the plan give the text.
                      p.Enter(StageKind::kSendCommand);
                    },
                    "Sending command 1 of 12 - 50 %, about 1 s left", 50}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OverallProgressTracker, AStageThePlanCouldNotForeseeNeverTakesAPercentBack) {
  std::vector<int> percents;
  OverallProgressTracker tracker([&](const OverallProgress& p) { percents.push_back(p.percent); });
  tracker.Start(TwoBankPlan());
  tracker.Enter(StageKind::kWrite);
  // 1920 + 3000 = 4920 of 9600 is about 51 %.
  tracker.Moved(3000);
  // The whole grows to 59600 bytes. Counted afresh, 4920 would be about 8 %, so the tracker must
  // hold the percent it has already shown.
  tracker.EnterUnplanned({StageKind::kRepair, 50000});  // the whole grows tenfold
  EXPECT_EQ(tracker.current().stage, "Repairing the damaged bank");
  tracker.Moved(100);
  tracker.Enter(StageKind::kWrite);
  tracker.Finish();
  // Each report is at or above the one before it.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

// The stages an operation reports, in order, and how it ended.
std::vector<std::string> Stages(const std::vector<OverallProgress>& reports) {
  std::vector<std::string> stages;
  for (const OverallProgress& p : reports) {
    std::string shown = p.stage;
    // A finished report is shown by its full text, so the percent and the completion wording are
    // checked too.
    if (p.state == OverallProgress::State::kDone)
      shown = p.Text();
    else if (p.state == OverallProgress::State::kStopped)
      shown += " - stopped";
    // Repeated reports of the same stage, sent as bytes move, collapse into one entry.
    if (stages.empty() || stages.back() != shown)
      stages.push_back(shown);
  }
  return stages;
}

struct OperationCase {
  const char* name;
  // Optional; it sets the module's reactions or the context before the run.
  std::function<void(testing::ScriptedModule&, DeviceContext&)> prepare;
  std::function<void(DeviceContext&)> run;
  std::vector<std::string> stages;
  bool succeeds;
};

void PrintTo(const OperationCase& row, std::ostream* out) {
  *out << row.name;
}

class OperationStages : public testing::ProtocolTest,
                        public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationStages, ReportTheirStagesInOrderAndOnlyForward) {
  // Only the module's port is searched, unless prepare replaces the list.
  context.set_port_list({kModulePort});
  if (GetParam().prepare)
    GetParam().prepare(module, context);
  GetParam().run(context);
  const std::vector<OverallProgress>& reports = hooks.overall;
  EXPECT_EQ(Stages(reports), GetParam().stages);
  // The percent may stay the same but never drop from one report to the next.
  for (std::size_t n = 1; n < reports.size(); ++n)
    EXPECT_GE(reports[n].percent, reports[n - 1].percent) << "report " << n;
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().percent, 0);
  if (GetParam().succeeds) {
    EXPECT_EQ(reports.back().percent, 100);
  } else {
    // A failure leaves the indicator where the operation had come to.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_LT(reports.back().percent, 100);
    // The stopped report repeats the percent of the report before it.
    EXPECT_EQ(reports.back().percent, reports[reports.size() - 2].percent);
  }
}

class NoBackup : public BackupStore {
 public:
  // Always fails, with "disk full" as the reason, so the write stops at its backup stage.
  std::optional<std::string> Save(const ConfigImage&, std::string& reason) override {
    reason = "disk full";
    return std::nullopt;
  }
};

class KeptBackup : public BackupStore {
 public:
  // Succeeds and returns a name for the saved copy.
  std::optional<std::string> Save(const ConfigImage&, std::string&) override {
    return "backup.tbl";
  }
};

// This is the image the write cases use: signature stamped, band preset 5.
ConfigImage Program() {
  ConfigImage image;
  image.StampSignature();
  image.set_band_preset(5);
  return image;
}

// A write given a backup store adds the backup stage after identification. Each bank is erased,
// written and checked before the next one. Read has no preparation stage, Verify has no
// identification stage, and the search alone fails when nothing answers.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationStages,
    ::testing::Values(
        OperationCase{
            "Write",
            nullptr,
            [](DeviceContext& c) {
              ConfigImage image = Program();
              KeptBackup backup;
              WriteModule(c, image, {&backup});
            },
            {"Preparing the configuration", "Searching for the module", "Identifying the module",
             "Backing up the module's configuration", "Erasing bank 1 of 2", "Writing bank 1 of 2",
             "Checking bank 1 of 2", "Erasing bank 2 of 2", "Writing bank 2 of 2",
             "Checking bank 2 of 2", "Write complete - 100 %"},
            true},
        OperationCase{"WriteWhoseBackupFails",
                      nullptr,
                      [](DeviceContext& c) {
                        ConfigImage image = Program();
                        NoBackup backup;
                        // The backup fails, so the operation stops there and no bank is erased.
                        WriteModule(c, image, {&backup});
                      },
                      {"Preparing the configuration", "Searching for the module",
                       "Identifying the module", "Backing up the module's configuration",
                       "Backing up the module's configuration - stopped"},
                      false},
        OperationCase{
            "WriteWhoseSecondBankIsRefused",
            [](testing::ScriptedModule& module, DeviceContext&) {
              // Both banks valid: bank 1 is written first, bank 0 second.
              module.react = [](const testing::ScriptedModule::Command& c) {
                // Only writes to 0x88000 are refused, and by the stages listed below that is the
                // second bank written.
                return c.command == kCmdWrite && c.address == 0x88000u
                           ? testing::ScriptedModule::Reaction::kRefuse
                           : testing::ScriptedModule::Reaction::kAnswer;
              };
            },
            [](DeviceContext& c) {
              ConfigImage image = Program();
              // No backup store is passed, so no backup stage appears.
              WriteModule(c, image);
            },
            {"Preparing the configuration", "Searching for the module", "Identifying the module",
             "Erasing bank 1 of 2", "Writing bank 1 of 2", "Checking bank 1 of 2",
             "Erasing bank 2 of 2", "Writing bank 2 of 2", "Writing bank 2 of 2 - stopped"},
            false},
        OperationCase{"Read",
                      nullptr,
                      [](DeviceContext& c) {
                        ConfigImage image;
                        // Reading needs no prepared configuration, so its stages begin with the
                        // search.
                        ReadModule(c, image);
                      },
                      {"Searching for the module", "Identifying the module",
                       "Reading the configuration", "Read complete - 100 %"},
                      true},
        OperationCase{"Verify",
                      nullptr,
                      [](DeviceContext& c) {
                        ConfigImage image;
                        image.StampSignature();
                        VerifyModule(c, image);
                      },
                      {"Preparing the configuration", "Searching for the module",
                       "Comparing with the module", "Verify complete - 100 %"},
                      true},
        OperationCase{"CheckFirmware",
                      nullptr,
                      [](DeviceContext& c) { CheckFirmware(c); },
                      {"Searching for the module", "Identifying the module",
                       "Check Firmware complete - 100 %"},
                      true},
        OperationCase{"NoModule",
                      [](testing::ScriptedModule&, DeviceContext& c) {
                        c.set_port_list({"/dev/ttyUSB0"});  // nothing answers there
                      },
                      [](DeviceContext& c) { CheckFirmware(c); },
                      {"Searching for the module", "Searching for the module - stopped"},
                      false},
        OperationCase{"Page",
                      nullptr,
                      [](DeviceContext& c) {
                        // Sending a short text page needs only the search and one send stage.
                        DirectSend(c, PageRequest{1234, kPageTypeNormal, kPageFormatText, "Hi"});
                      },
                      {"Searching for the module", "Sending the page", "Send complete - 100 %"},
                      true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ledsign
