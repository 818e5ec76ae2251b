/*
 * Tests the port check, which lists the enumerated or given ports and tries to open each one.
 * Every failure becomes a reason line, plus a fix line where one is known. The fixture adds a
 * third port whose open fails with EACCES, and a FakeFacts source that supplies group and holder
 * facts per path. Without probing, CheckPorts only opens and closes ports; with probing it also
 * runs the module search on each port that opens. PortCheckSucceeded judges the reports: without
 * probing, ports that open are enough; with probing, a module must answer; an empty list fails.
 */
#include "protocol/port_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "protocol_fixture.h"

namespace ledsign {
namespace {

// A port that refuses the user: Linux advises on the serial group; Windows, which refuses a COM
// port that another program holds in the same way, on that program.
#ifdef _WIN32
const std::string kRefused = "busy or no permission: another program is using the port";
const std::string kRefusedFix =
    "  fix: close the program that has it open (a terminal program, another copy of ledsign, the "
    "adapter's own tool), then try again";
#else
// On other platforms the same EACCES reads as a permission failure, and the fix line names the
// serial group.
const std::string kRefused = "permission denied";
const std::string kRefusedFix =
    "  fix: add the user to the 'dialout' group: sudo usermod -aG dialout $USER, then log out and "
    "in again";
#endif

// Answers from a map keyed by path. A path with no entry gets default-constructed facts, which
// operator[] also inserts.
class FakeFacts : public PortFactsSource {
 public:
  std::map<std::string, PortFacts> facts;
  PortFacts FactsAbout(const std::string& path) override { return facts[path]; }
};

class PortCheck : public testing::ProtocolTest {
 protected:
  // This port is not in ProtocolTest's list; the constructor makes opening it fail with EACCES.
  static constexpr const char* kDeniedPort = "/dev/ttyUSB2";

  PortCheck() {
    // Only the first two ports get descriptions, so the third report line shows the bare path.
    enumerator.ports = {PortInfo{kSilentPort, "usb-FTDI_FT232R-if00-port0"},
                        PortInfo{kModulePort, "usb-Prolific_PL2303-if00-port0"},
                        PortInfo{kDeniedPort, ""}};
    device.open_errors[kDeniedPort] = EACCES;
    facts.facts[kDeniedPort].group = "dialout";
  }

  // Flattens the reports into the lines PortReportLines gives for each, in report order, so one
  // expectation covers reason and fix lines together.
  std::vector<std::string> Lines(const std::vector<PortReport>& reports) {
    std::vector<std::string> lines;
    for (const PortReport& report : reports) {
      for (const std::string& line : PortReportLines(report))
        lines.push_back(line);
    }
    return lines;
  }

  FakeFacts facts;
};

TEST_F(PortCheck, TellsWhichPortsOpenAndWhyTheOthersDoNotWithoutSendingAnything) {
  // false means open and close only, with no probe.
  const std::vector<PortReport> reports = CheckPorts(context, facts, false);
  EXPECT_EQ(Lines(reports),
            (std::vector<std::string>{"/dev/ttyUSB0 (usb-FTDI_FT232R-if00-port0): opens",
                                      "/dev/ttyUSB1 (usb-Prolific_PL2303-if00-port0): opens",
                                      "/dev/ttyUSB2: does not open: " + kRefused, kRefusedFix}));
  // No bytes written, no pauses, and the port closed again show that the plain check never talks
  // to a module.
  EXPECT_TRUE(device.written.empty());
  EXPECT_TRUE(clock.waits.empty());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(PortCheckSucceeded(reports, false));
}

TEST_F(PortCheck, ProbeFindsTheModuleWithItsModelAndVersion) {
  module.SetModel("POCSAGV02.43");
  module.SetVersion("POCSAGV01.10");
  // With probing, the silent port opens but gets no answer. The module port reports the model and
  // version from its identification blocks. The denied port still gets only a reason and a fix.
  const std::vector<PortReport> reports = CheckPorts(context, facts, true);
  const std::vector<std::string> lines = Lines(reports);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "/dev/ttyUSB0 (usb-FTDI_FT232R-if00-port0): opens; no module answers");
  // The model block 'POCSAGV02.43' shows as 'POCSAG', and the version block 'POCSAGV01.10' shows
  // as '1.10'.
  EXPECT_EQ(lines[1],
            "/dev/ttyUSB1 (usb-Prolific_PL2303-if00-port0): opens; the module answers: model "
            "POCSAG, version 1.10");
  EXPECT_EQ(lines[2], "/dev/ttyUSB2: does not open: " + kRefused);
  // The search's settling pause before each port, and no message from the silent one.
  EXPECT_EQ(clock.Count(false, 500), 3);
  EXPECT_TRUE(hooks.messages.empty());
  // The search leaves probe mode off once the check is done.
  EXPECT_FALSE(context.link().probe_mode());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(PortCheckSucceeded(reports, true));
}

TEST_F(PortCheck, ProbeWithoutAModuleFailsAlthoughPortsOpen) {
  module.react = [](const auto&) { return testing::ScriptedModule::Reaction::kSilent; };
  const std::vector<PortReport> reports = CheckPorts(context, facts, true);
  // reports[1] is the module port, which opens but gets no answer while the module stays silent.
  EXPECT_EQ(reports[1].probe, PortReport::Probe::kNoAnswer);
  EXPECT_FALSE(PortCheckSucceeded(reports, true));
  EXPECT_TRUE(PortCheckSucceeded(reports, false));
}

TEST_F(PortCheck, BlankIdentificationBlocksAreNamedSo) {
  // When both blocks read 'blank', each is reported as an old module rather than parsed.
  module.SetModel("blank");
  module.SetVersion("blank");
  context.set_port_list({kModulePort});
  const std::vector<PortReport> reports = CheckPorts(context, facts, true);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].model, "blank (an old module)");
  EXPECT_EQ(reports[0].version, "blank (an old module)");
}

TEST_F(PortCheck, GivenPortsAreCheckedAloneAndKeepTheirDescription) {
  // Given ports replace enumeration, so only these two are checked. The module port still keeps
  // the description the enumerator gave it, and the port unknown to the enumerator shows none.
  context.set_port_list({kModulePort, "/dev/ttyACM9"});
  device.open_errors["/dev/ttyACM9"] = EBUSY;
  // One process holds the busy port, and another also has the port that opens.
  facts.facts["/dev/ttyACM9"].holders = {{812, "ModemManager"}};
  facts.facts[kModulePort].holders = {{4410, "brltty"}};
  // A port that opens but is also held by another process gets a line naming that process and a
  // fix line.
  std::vector<std::string> lines = Lines(CheckPorts(context, facts, false));
  std::vector<std::string> expected{
      "/dev/ttyUSB1 (usb-Prolific_PL2303-if00-port0): opens", "  also open in: brltty (pid 4410)",
      "  fix: brltty takes USB serial adapters for braille displays; remove it: sudo apt-get "
      "remove brltty (or stop it: sudo systemctl stop brltty-udev.service brltty.service)"};
#ifdef _WIN32
  // Windows names no holder of a busy port, so the advice on ModemManager is Linux's alone.
  expected.push_back("/dev/ttyACM9: does not open: " + kRefused);
  expected.push_back(kRefusedFix);
#else
  expected.push_back("/dev/ttyACM9: does not open: busy: held by ModemManager (pid 812)");
  expected.push_back(
      "  fix: ModemManager tries every new serial port as a modem; stop it: sudo systemctl stop "
      "ModemManager (keep it off with: sudo systemctl disable ModemManager)");
#endif
  EXPECT_EQ(lines, expected);
}

TEST_F(PortCheck, NoPortAtAllIsNoSuccess) {
  // With nothing enumerated and no ports given, there is nothing to report.
  enumerator.ports.clear();
  const std::vector<PortReport> reports = CheckPorts(context, facts, false);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(PortCheckSucceeded(reports, false));
}

}  // namespace
}  // namespace ledsign
