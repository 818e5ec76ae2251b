/*
 * Checks SendCommandSet and CommandsToSend, which send the set as pages over a SignLink. A send
 * connects to the module first and checks every page's length before sending anything. It then
 * sends the reset, the message, and the changed commands in control order. It stops after the
 * first page the link flags, shows a result message, and resets the progress. FakeLink records the
 * calls; the device tests run the same send over the scripted protocol fixture.
 */
#include "signcmd/sign_sender.h"

#include <gtest/gtest.h>

#include "signcmd/device_sign_link.h"
#include "unit/protocol/protocol_fixture.h"

namespace ledsign {
namespace {

// value() throws on an unknown key, failing the test.
int Index(std::string_view key) {
  return FindCommand(key).value();
}

// Records what a send does; refuses the pages whose numbers (1-based) are listed.
class FakeLink : public SignLink {
 public:
  bool found = true;
  std::vector<int> refused_pages;
  std::vector<std::string> pages;
  std::vector<std::string> events;
  // Because it starts true, the first page would look refused unless the sender clears the error
  // before sending.
  bool link_error = true;  // left set by an earlier operation

  bool ConnectModule() override {
    events.push_back("connect");
    return found;
  }
  void ClosePort() override { events.push_back("close"); }
  void ClearLinkError() override { link_error = false; }
  bool LinkError() const override { return link_error; }
  // Page numbers count from 1 across every page of the send, and a listed number sets the link
  // error.
  void SendCommandPage(const std::string& command) override {
    pages.push_back(command);
    events.push_back("page " + command);
    const int number = static_cast<int>(pages.size());
    for (const int refused : refused_pages) {
      if (refused == number)
        link_error = true;
    }
  }
  void SetProgressMax(int maximum) override { events.push_back("max " + std::to_string(maximum)); }
  void SetProgressPosition(int position) override {
    events.push_back("position " + std::to_string(position));
  }
  void Show(const Message& message) override {
    EXPECT_EQ(message.caption, "LED Sign");
    events.push_back("show " + message.text);
  }
};

// A clock that stands still at the moment of the window's last activation.
class FixedClock : public Clock {
 public:
  // The waits return at once so the tests do not sleep.
  void SleepMs(int) override {}
  void PreciseWaitMs(int) override {}
  std::int64_t NowMs() override { return 0; }
  LocalDateTime Now() override { return {2026, 12, 7, 1, 22, 5}; }
};

class SignSenderTest : public ::testing::Test {
 protected:
  SignSenderTest() { set.SetDateTime(clock.Now()); }
  FixedClock clock;
  CommandSet set;
  FakeLink link;
};

// With nothing changed, the send is the reset, the message, then the date and time, which are
// always sent. The port stays open on success.
TEST_F(SignSenderTest, RightAfterStartSendsResetMessageDateAndTime) {
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Success);
  const std::vector<std::string> expected = {"connect",
                                             "max 30",
                                             "page TXLEDDEFAULT",
                                             "page TXLEDMESG=Tarvex Wireless LED Moving Sign...",
                                             "page TXLEDDATE=261207",
                                             "page TXLEDTIME=012205",
                                             "show Send Success!",
                                             "position 0"};
  EXPECT_EQ(link.events, expected);  // the port stays open
}

// After the reset and the message, the changed commands follow in control order: TXLEDBZ precedes
// TXLEDDATE in that order. TXLEDAPPM item 4 equals its default, so it is not sent.
TEST_F(SignSenderTest, ChangedSettingsFollowInControlOrder) {
  set.Assign(Index("TXLEDSHTM"), "3");
  set.SelectItem(Index("TXLEDSEQU"), 0);  // FIFO
  set.SelectItem(Index("TXLEDTYPE"), 4);  // "a"
  set.SelectItem(Index("TXLEDAPPM"), 4);  // back at its default
  set.Assign(Index("TXLEDBZ"), "OFF");
  set.Assign(kMessageCommand, "Hi");
  const std::vector<std::string> expected = {"TXLEDDEFAULT",     "TXLEDMESG=Hi",     "TXLEDBZ=OFF",
                                             "TXLEDDATE=261207", "TXLEDTIME=012205", "TXLEDSHTM=3",
                                             "TXLEDTYPE=a",      "TXLEDSEQU=0"};
  EXPECT_EQ(CommandsToSend(set), expected);
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Success);
  EXPECT_EQ(link.pages, expected);
}

// A refused reset page still lets the message page go before the send stops. The result message
// comes first, then the progress goes back to 0.
TEST_F(SignSenderTest, RefusedFirstFrameStopsAfterTheMessage) {
  link.refused_pages = {1};
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Error);
  EXPECT_EQ(link.pages.size(), 2u);
  EXPECT_EQ(link.pages[1], "TXLEDMESG=Tarvex Wireless LED Moving Sign...");
  ASSERT_GE(link.events.size(), 2u);
  EXPECT_EQ(link.events[link.events.size() - 2], "show Send Error!");
  EXPECT_EQ(link.events.back(), "position 0");
}

// Page 4 is the time command; TXLEDSHTM, which would follow, is never sent.
TEST_F(SignSenderTest, RefusedSettingEndsTheWalkAfterIt) {
  set.Assign(Index("TXLEDSHTM"), "3");
  link.refused_pages = {4};  // the time command
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Error);
  EXPECT_EQ(link.pages.back(), "TXLEDTIME=012205");
  EXPECT_EQ(link.pages.size(), 4u);
}

TEST_F(SignSenderTest, ACommandTooLongForAPageIsRefusedBeforeAnythingIsSent) {
  // A loaded message may go beyond what typing allows; the sign must not be reset for nothing.
  set.Assign(kMessageCommand, std::string(2980, 'M'));
  // "TXLEDMESG=" plus 2980 characters is 2990 bytes, which the page framing pushes past 3000 on
  // the link, so nothing at all is sent.
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Refused);
  const std::vector<std::string> expected = {
      "show The page is too long to send: it takes more than 3000 bytes on the link. Please "
      "shorten the text."};
  EXPECT_EQ(link.events, expected);

  // Bytes that stuffing doubles count as they go on the link.
  set.Assign(kMessageCommand, std::string(1600, '\x1B'));
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Refused);
  set.Assign(kMessageCommand, std::string(1400, '\x1B'));
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::Success);
}

// A missing module sends no pages and closes the port after the message.
TEST_F(SignSenderTest, MissingModuleSendsNothingAndClosesThePort) {
  link.found = false;
  EXPECT_EQ(SendCommandSet(set, link), SendOutcome::ModuleNotFound);
  const std::vector<std::string> expected = {"connect", "show The target board is not found !",
                                             "close"};
  EXPECT_EQ(link.events, expected);
}

using DeviceSignSendTest = testing::ProtocolTest;

// Over the device link, a port that never answers gives the same message and a closed port, with
// no status reports.
TEST_F(DeviceSignSendTest, NoModuleShowsTheMessageClosesThePortAndLeavesTheStatus) {
  context.set_port_list({kSilentPort});
  const CommandSet set;
  EXPECT_EQ(SendCommandSet(set, context), SendOutcome::ModuleNotFound);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"The target board is not found !"});
  EXPECT_TRUE(hooks.statuses.empty());
  EXPECT_FALSE(port.IsOpen());
}

// The send's overall progress counts the commands, so that the window can say how far a send of
// several seconds has come.
TEST_F(DeviceSignSendTest, EachCommandIsAStageOfTheWholeSend) {
  context.set_port_list({kModulePort});
  CommandSet set;
  set.SetDateTime(LocalDateTime{2026, 12, 7, 1, 22, 5});
  const std::size_t count = CommandsToSend(set).size();
  ASSERT_GE(count, 3u);
  EXPECT_EQ(SendCommandSet(set, context), SendOutcome::Success);
  std::vector<std::string> stages;
  // The stage name is the text before " - ", and consecutive repeats are collapsed so that each
  // stage is listed once.
  for (const OverallProgress& p : hooks.overall) {
    if (stages.empty() || stages.back() != p.Text().substr(0, p.Text().find(" - ")))
      stages.push_back(p.Text().substr(0, p.Text().find(" - ")));
  }
  std::vector<std::string> expected = {"Searching for the module"};
  for (std::size_t n = 1; n <= count; ++n)
    expected.push_back("Sending command " + std::to_string(n) + " of " + std::to_string(count));
  expected.push_back("Send complete");
  EXPECT_EQ(stages, expected);
  EXPECT_EQ(hooks.overall.back().percent, 100);
}

TEST_F(DeviceSignSendTest, ARefusedCommandStopsTheProgressWhereItWas) {
  context.set_port_list({kModulePort});
  int pages = 0;
  // The second data command is refused; every other command is answered.
  module.react = [&](const testing::ScriptedModule::Command& c) {
    return c.command == kCmdData && ++pages == 2 ? testing::ScriptedModule::Reaction::kRefuse
                                                 : testing::ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(SendCommandSet(CommandSet(), context), SendOutcome::Error);
  ASSERT_GE(hooks.overall.size(), 2u);
  const OverallProgress& last = hooks.overall.back();
  EXPECT_EQ(last.state, OverallProgress::State::kStopped);
  EXPECT_EQ(last.stage, "Sending command 2 of 2");
  // The stopped report keeps the previous percentage instead of jumping to 100.
  EXPECT_EQ(last.percent, hooks.overall[hooks.overall.size() - 2].percent);
  EXPECT_LT(last.percent, 100);
}

}  // namespace
}  // namespace ledsign
