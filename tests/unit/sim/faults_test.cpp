/*
 * Checks fault injection for the simulated module. ParseFault turns text of the form kind@trigger
 * into a Fault; the trigger is a frame number, or a command name or number with an optional
 * #occurrence. FaultPlan counts frames and per-command occurrences separately to decide which
 * frame gets a fault. A VirtualModule built with one parsed fault shows how each kind changes the
 * reply and whether the command still takes effect. SendWith builds a fresh module on every call,
 * so each fault in a test starts from the demo setup.
 */
#include "sim/faults.h"

#include <gtest/gtest.h>

#include "sim/virtual_module.h"
#include "support/hex.h"
#include "unit/sim/host_frames.h"

namespace ledsign::sim {
namespace {

using testing::Bytes;
using testing::Hex;

TEST(FaultText, ParsesEveryTriggerForm) {
  std::string error;
  // A bare number after @ is a frame count, and the parsed fault then carries no command.
  const auto by_frame = ParseFault("silent@7", error);
  ASSERT_TRUE(by_frame) << error;
  EXPECT_EQ(by_frame->kind, FaultKind::kSilent);
  EXPECT_EQ(by_frame->frame, 7);
  EXPECT_FALSE(by_frame->command);

  // A command may be named, here mapping to the read byte 0x12 that PlainFrame uses for Read; with
  // no #n the occurrence stays 0.
  const auto every = ParseFault("garbage@read", error);
  ASSERT_TRUE(every) << error;
  EXPECT_EQ(every->command, 0x12);
  EXPECT_EQ(every->occurrence, 0);

  // A hex command number works in place of the name, and #3 picks the third occurrence of that
  // command.
  const auto nth = ParseFault("early-end@0x12#3", error);
  ASSERT_TRUE(nth) << error;
  EXPECT_EQ(nth->kind, FaultKind::kEarlyEnd);
  EXPECT_EQ(nth->command, 0x12);
  EXPECT_EQ(nth->occurrence, 3);
}

TEST(FaultText, RejectsMalformedFaultsWithAMessage) {
  // Each text breaks one part: a missing trigger, an unknown kind, frame 0, an unknown command
  // name, an empty or zero occurrence, and a command number the parser rejects.
  for (const char* text : {"refuse", "explode@1", "refuse@0", "refuse@sing", "refuse@erase#",
                           "refuse@erase#0", "short@0x1"}) {
    std::string error;
    EXPECT_FALSE(ParseFault(text, error)) << text;
    // A rejection must also fill error, which the callers print next to their failed assertions.
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(FaultPlan, CountsFramesAndCommandsSeparately) {
  // The first fault refuses the second erase (0x10); the second silences frame 4, whatever its
  // command.
  FaultPlan plan({Fault{FaultKind::kRefuse, 0, 0x10, 2}, Fault{FaultKind::kSilent, 4, {}, 0}});
  EXPECT_FALSE(plan.NextFrame(0x18));                           // frame 1
  EXPECT_FALSE(plan.NextFrame(0x10));                           // frame 2, first erase
  EXPECT_EQ(plan.NextFrame(0x10), FaultKind::kRefuse);          // second erase
  // A frame that did not parse is passed as nullopt and still counts as frame 4, but it counts as
  // no erase.
  EXPECT_EQ(plan.NextFrame(std::nullopt), FaultKind::kSilent);  // frame 4, even if invalid
  // Occurrence 2 fires once only, so the third erase passes.
  EXPECT_FALSE(plan.NextFrame(0x10));                           // third erase
}

class FaultyModule : public ::testing::Test {
 protected:
  // Replaces module_ with a new demo module carrying only this fault, then expects exactly one
  // answer and returns an empty answer if none came.
  ModuleAnswer SendWith(const std::string& fault_text, const Bytes& frame) {
    std::string error;
    const auto fault = ParseFault(fault_text, error);
    EXPECT_TRUE(fault) << error;
    ModuleSetup setup = DemoSetup();
    setup.faults = {*fault};
    module_ = std::make_unique<VirtualModule>(setup);
    const auto answers = module_->Receive(frame);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? ModuleAnswer{} : answers[0];
  }
  // Samples two offsets of bank 0 for the erased value 0xFF, rather than checking the whole bank.
  bool Bank0Erased() const { return module_->Bank(0)[0] == 0xFF && module_->Bank(0)[100] == 0xFF; }

  std::unique_ptr<VirtualModule> module_;
};

TEST_F(FaultyModule, RefuseSilentAndGarbageLeaveTheCommandUndone) {
  const Bytes erase = testing::Erase(0x88000, 0x90);
  // A refused erase answers with 0x15 in byte 1 and leaves bank 0 as it was.
  EXPECT_EQ(SendWith("refuse@erase", erase).bytes, Hex("90 15 10 30"));
  EXPECT_FALSE(Bank0Erased());
  // This erase is frame 1, so the silent fault sends nothing back.
  EXPECT_TRUE(SendWith("silent@1", erase).bytes.empty());
  EXPECT_FALSE(Bank0Erased());
  // Garbage keeps the four-byte length of an acknowledgement, but byte 1 is not the acceptance
  // byte 0x06.
  const auto junk = SendWith("garbage@erase#1", erase).bytes;
  ASSERT_EQ(junk.size(), 4u);
  EXPECT_NE(junk[1], 0x06);
  EXPECT_FALSE(Bank0Erased());
}

TEST_F(FaultyModule, ShortAcknowledgementStillCarriesTheCommandOut) {
  // Only the first two acknowledgement bytes go out, yet the erase is still carried out.
  EXPECT_EQ(SendWith("short@erase", testing::Erase(0x88000, 0x90)).bytes, Hex("90 06"));
  EXPECT_TRUE(Bank0Erased());
}

TEST_F(FaultyModule, ReadRepliesUnderFaults) {
  const Bytes read = testing::Read(0xEFFE0, 12);
  const std::string model = "POCSAGV02.43";

  // Garbage read data still ends in exactly one end byte, so the frame stays well formed while its
  // data differs from the model text.
  const Bytes garbage = SendWith("garbage@read", read).bytes;
  EXPECT_EQ(garbage.back(), 0x03);
  EXPECT_EQ(std::count(garbage.begin(), garbage.end(), 0x03), 1);
  EXPECT_NE(testing::ReplyData(garbage, 12), Bytes(model.begin(), model.end()));

  // Cut short: only the first half of the data, still a frame with its end byte.
  const Bytes cut = SendWith("short@read", read).bytes;
  // ReplyData returns empty when fewer than 14 + count plain bytes arrived, so the next two checks
  // together show exactly 6 data bytes came.
  EXPECT_EQ(cut.back(), 0x03);
  EXPECT_EQ(testing::ReplyData(cut, 6), Bytes(model.begin(), model.begin() + 6));
  EXPECT_TRUE(testing::ReplyData(cut, 12).empty());
  // A read it cannot serve is still refused, and the refusal cut short.
  EXPECT_EQ(SendWith("short@read", testing::Read(0xFFFF0, 0x20, 0x90)).bytes, Hex("90 15"));

  // A stray 0x03 after 14 bytes: the host skips it and gets the data.
  Bytes early = SendWith("early-end@read", read).bytes;
  // The reply must reach past index 14 so that both the stray byte and the data behind it are
  // present.
  ASSERT_GT(early.size(), 15u);
  EXPECT_EQ(early[14], 0x03);
  // Dropping the stray byte, as HostPort::ReadReply does with end bytes before 15 stored bytes,
  // leaves a reply whose 12 data bytes are the model text.
  early.erase(early.begin() + 14);
  EXPECT_EQ(testing::ReplyData(early, 12), Bytes(model.begin(), model.end()));
}

}  // namespace
}  // namespace ledsign::sim
