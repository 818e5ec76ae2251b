/*
 * Tests ParseModuleOptions, which turns command-line arguments into ModuleOptions or into an error
 * that names the bad argument. ModuleOptions holds the module setup (two banks, model, version,
 * faults), the serve options and a link path. The default banks must be valid, intact and signed.
 * They must also decode to the same start frequency under whichever firmware generation the
 * version selects. Bank files are sealed as loaded, and a damaged: prefix gives a bank that fails
 * the intact check.
 */
#include "sim/module_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "rules/band.h"
#include "support/hex.h"

namespace ledsign::sim {
namespace {

// Writes size copies of fill to path, giving a table file of exactly that length.
void WriteFile(const std::string& path, std::size_t size, std::uint8_t fill) {
  std::ofstream out(path, std::ios::binary);
  const std::string bytes(size, static_cast<char>(fill));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ModuleOptions, DefaultsGiveAModuleReadyToBeRead) {
  // With no arguments, every part of the options takes its default.
  const auto parsed = ParseModuleOptions({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const ModuleOptions& o = *parsed.options;
  for (int b = 0; b < 2; ++b) {
    ASSERT_TRUE(o.setup.banks[b]);
    // The six bytes from offset 4094 are the bank tail; the table-file test shows them to be a
    // checksum and two check words.
    EXPECT_TRUE(ConfigImage::BankValid(std::span(*o.setup.banks[b]).subspan(4094)));
    EXPECT_TRUE(ConfigImage::Intact(*o.setup.banks[b]));
    EXPECT_TRUE(ConfigImage::SignatureAccepted(*o.setup.banks[b]));
  }
  EXPECT_EQ(o.setup.model, "POCSAGV02.43");
  EXPECT_EQ(o.setup.version, "POCSAGV02.43");
  // Pacing stays off and the link path empty unless they are asked for.
  EXPECT_FALSE(o.serve.pace);
  EXPECT_TRUE(o.link_path.empty());
}

// The default banks hold words that the module's own firmware generation decodes to the start
// frequency: a host that identified the module shows 4620000 with a 12.5 kHz spacing.
struct VersionCase {
  const char* name;
  std::vector<std::string> args;
  bool new_firmware;
};

class DefaultBanks : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DefaultBanks, DecodeRightWithTheModulesOwnFirmware) {
  const auto parsed = ParseModuleOptions(GetParam().args);
  ASSERT_TRUE(parsed.options) << parsed.error;
  // With version "blank", setup.version is empty, and the Blank row expects that to count as old
  // firmware.
  EXPECT_EQ(NewFirmwareVersion(parsed.options->setup.version), GetParam().new_firmware);
  for (int b = 0; b < 2; ++b) {
    ASSERT_TRUE(parsed.options->setup.banks[b]);
    ConfigImage image;
    image.Load(std::span(*parsed.options->setup.banks[b]).first(layout::kImageSize));
    // The banks carry a flag that is 1 for old firmware and 0 for new, so their contents follow
    // the chosen version.
    EXPECT_EQ(image.old_firmware(), GetParam().new_firmware ? 0 : 1);
    FrequencyState state;
    state.new_firmware = GetParam().new_firmware;
    // The multiplier depends on both the band preset and the generation, yet the frequency shown
    // must come out the same either way.
    state.k = *BandMultiplier(image.band_preset(), state.new_firmware);
    const auto shown = RefreshFrequency(image, state);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(image.band_preset(), 4);
    EXPECT_EQ(shown->freq, "4620000");
    EXPECT_EQ(shown->channel, "12.5KHz");
  }
}

// 01.20 counts as new, while 01.19 and 01.10 count as old. The version still applies when it comes
// after --bank0.
INSTANTIATE_TEST_SUITE_P(
    Versions, DefaultBanks,
    ::testing::Values(VersionCase{"Default", {}, true},
                      VersionCase{"New", {"--version", "POCSAGV01.20"}, true},
                      VersionCase{"Old", {"--version", "POCSAGV01.10"}, false},
                      VersionCase{"OldGivenAfterTheBanks",
                                  {"--bank0", "default", "--version", "POCSAGV01.19"},
                                  false},
                      VersionCase{"Blank", {"--version", "blank"}, false}),
    [](const ::testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

TEST(ModuleOptions, BanksFromTableFilesAreSealedAsTheyStand) {
  testing::TempDir dir;
  const std::string file = dir.File("a.tbl");
  WriteFile(file, 4200, 0xFF);  // bytes past 4096 are not part of the configuration
  // Sets every option at once: bank 0 erased, bank 1 from the file, pacing on, a model with
  // spaces, a blank version, one fault and a link path.
  const auto parsed =
      ParseModuleOptions({"--bank0", "erased", "--bank1", file, "--pace", "--model", "FLEX  V01.00",
                          "--version", "blank", "--fault", "refuse@write#2", "--link", "dev"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const ModuleOptions& o = *parsed.options;
  // An erased bank is left without an image in the setup.
  EXPECT_FALSE(o.setup.banks[0]);
  ASSERT_TRUE(o.setup.banks[1]);
  // An all-0xFF image seals to checksum 0xEE02 and the check words 0xBB57 and 0x44A8.
  EXPECT_EQ(std::vector<std::uint8_t>(o.setup.banks[1]->begin() + 4094, o.setup.banks[1]->end()),
            testing::Hex("EE 02 BB 57 44 A8"));
  EXPECT_EQ(o.setup.model, "FLEX  V01.00");
  // The version "blank" leaves the setup with no version at all.
  EXPECT_FALSE(o.setup.version);
  ASSERT_EQ(o.setup.faults.size(), 1u);
  EXPECT_EQ(o.setup.faults[0].occurrence, 2);
  EXPECT_TRUE(o.serve.pace);
  EXPECT_EQ(o.link_path, "dev");

  // The damaged: prefix loads the same file but yields a bank whose intact check fails.
  const auto damaged = ParseModuleOptions({"--bank0", "damaged:" + file});
  ASSERT_TRUE(damaged.options) << damaged.error;
  EXPECT_FALSE(ConfigImage::Intact(*damaged.options->setup.banks[0]));
}

TEST(ModuleOptions, BadArgumentsAreNamed) {
  testing::TempDir dir;
  const std::string short_file = dir.File("short.tbl");
  WriteFile(short_file, 100, 0x00);
  // Each row pairs bad arguments with text the error must contain: the file name, the short
  // length, the model length limit, the unknown trigger, the missing value and the unknown option.
  const struct {
    std::vector<std::string> args;
    const char* names;
  } rows[] = {
      {{"--bank0", dir.File("missing.tbl")}, "missing.tbl"},
      {{"--bank1", short_file}, "100 bytes"},
      {{"--model", "POCSAGV02.43X"}, "at most 12"},
      {{"--fault", "refuse@sometimes"}, "sometimes"},
      {{"--bank0"}, "--bank0 needs a value"},
      {{"--frobnicate"}, "--frobnicate"},
  };
  for (const auto& row : rows) {
    const auto parsed = ParseModuleOptions(row.args);
    EXPECT_FALSE(parsed.options);
    // Only a substring is required, so the exact wording of each message may change.
    EXPECT_NE(parsed.error.find(row.names), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace ledsign::sim
