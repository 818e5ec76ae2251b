/*
 * Checks how the twelve-byte identification block read from the module becomes text and a version
 * number. IdentificationText formats the model and version, and FirmwareValue turns that text into
 * an integer, or into the piece it could not read when the version is not a number. IsFlexModel
 * tells the FLEX model from the rest. CheckFirmware then runs against the scripted module to check
 * the message it shows and that it closes the port, both on success and on failure.
 */
#include "protocol/identification.h"

#include <gtest/gtest.h>

#include "protocol/operations.h"
#include "protocol_fixture.h"

namespace ledsign {
namespace {

struct VersionCase {
  const char* name;
  const char* block;
  int value;
};

void PrintTo(const VersionCase& row, std::ostream* out) {
  *out << row.name;
}

class FirmwareVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FirmwareVersion, ValueOfTheBlocksText) {
  const std::string block = GetParam().block;
  const std::string text =
      IdentificationText(std::vector<std::uint8_t>(block.begin(), block.end()));
  // FirmwareValue yields an int on success and a string otherwise; the row fails if it is not an
  // int.
  const auto value = FirmwareValue(text);
  ASSERT_TRUE(std::holds_alternative<int>(value)) << text;
  EXPECT_EQ(std::get<int>(value), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, FirmwareVersion,
                         ::testing::Values(VersionCase{"V1_10", "POCSAGV01.10", 11},
                                           VersionCase{"V1_19", "POCSAGV01.19", 11},
                                           VersionCase{"V1_20", "POCSAGV01.20", 12},
                                           VersionCase{"V2_43", "POCSAGV02.43", 24},
                                           VersionCase{"V10_0", "POCSAGV010.0", 100},
                                           VersionCase{"BlankBeforeDigit", "POCSAGV0 2.4", 24}),
                         [](const ::testing::TestParamInfo<VersionCase>& row) {
                           return row.param.name;
                         });

TEST(Identification, TextsOfTheBlock) {
  const std::string block = "POCSAGV02.43";
  EXPECT_EQ(IdentificationText(std::vector<std::uint8_t>(block.begin(), block.end())),
            "Model : POCSAG  Version = 2.43");
  // A block of twelve 0xFF bytes gives the fixed old-version text instead.
  EXPECT_EQ(IdentificationText(std::vector<std::uint8_t>(12, 0xFF)), "This is old version !");
  const std::vector<std::uint8_t> short_block{'F', 'L', 'E', 'X', ' ', ' ', 'V', 0, 0, 0, 0, 0};
  // The model keeps its two trailing blanks, and zero version bytes add nothing after the equals
  // sign.
  EXPECT_EQ(IdentificationText(short_block), "Model : FLEX    Version = ");
  EXPECT_TRUE(IsFlexModel(IdentificationText(short_block)));
  EXPECT_FALSE(IsFlexModel("This is old version !"));
  // Neither the old-version text nor an empty text counts as FLEX.
  EXPECT_FALSE(IsFlexModel(""));
}

TEST(Identification, AVersionThatIsNoNumberNamesThePiece) {
  const auto value = FirmwareValue("Model : POCSAG  Version = x.43");
  ASSERT_TRUE(std::holds_alternative<std::string>(value));
  // The piece returned is what stood before the dot, including the blank after the equals sign.
  EXPECT_EQ(std::get<std::string>(value), " x");
}

using CheckFirmwareTest = testing::ProtocolTest;

TEST_F(CheckFirmwareTest, ShowsTheModelBlock) {
  EXPECT_EQ(CheckFirmware(context), Outcome::kSuccess);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Model : POCSAG  Version = 2.43"});
  // CheckFirmware closes the port when it is done and leaves the progress position at 0.
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.position, 0);
}

TEST_F(CheckFirmwareTest, ABlankModelBlockIsTheOldVersion) {
  module.SetModel("blank");
  EXPECT_EQ(CheckFirmware(context), Outcome::kSuccess);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"This is old version !"});
}

TEST_F(CheckFirmwareTest, ASilentReadIsAReadError) {
  module.react = [](const testing::ScriptedModule::Command& c) {
    return c.command == kCmdRead ? testing::ScriptedModule::Reaction::kSilent
                                 : testing::ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(CheckFirmware(context), Outcome::kFailed);
  // A read that gets no acknowledgement produces two messages, the transmit error first, and the
  // port is still closed afterwards.
  EXPECT_EQ(hooks.MessageTexts(), (std::vector<std::string>{"Transmit Error!", "Read Error !"}));
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace ledsign
