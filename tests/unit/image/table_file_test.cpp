/*
 * Tests loading and saving of 4096-byte table files into a ConfigImage, using random file contents
 * written into a temporary directory. A load either takes the first 4096 bytes and then forces
 * three serial output fields, or refuses the file with a message and leaves the image as it was. A
 * save writes the image bytes over the start of the file and reports each failure as one save
 * error. The last test loads a random file, sets a long run of fields, packs every profile and
 * saves, then checks that the bytes and bits listed as module-owned are unchanged.
 */
#include "image/table_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "image/profile.h"
#include "support/faulty_fd_calls.h"
#include "support/files.h"
#include "support/hex.h"
#include "support/special_files.h"

namespace ledsign {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Fills size bytes from a Mersenne Twister seeded with seed, so each test's file is the same on
// every run. It then copies tag to offset 2809 without its terminator. The tests show that a file
// with "POCSAG" or "SIGN_P" there loads, while one with "pocsag" is refused, so the load compares
// this tag case by case. size must be at least 2809 plus the tag length.
std::vector<std::uint8_t> RandomFileBytes(std::size_t size, const char* tag, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes)
    b = static_cast<std::uint8_t>(random());
  std::memcpy(bytes.data() + 2809, tag, std::strlen(tag));
  return bytes;
}

// The starting state for the refusal and save tests: an image that StartupStamp has already
// written, rather than a default one.
ConfigImage StartupImage() {
  ConfigImage image;
  image.StartupStamp();
  return image;
}

TEST(LoadTableFile, ReplacesTheImageAndForcesTheSerialOutputFields) {
  TempDir dir;
  const auto bytes = RandomFileBytes(4096, "POCSAG", 1);
  WriteFileBytes(dir.File("a.tbl"), bytes);
  ConfigImage image;
  ASSERT_FALSE(LoadTableFile(dir.File("a.tbl"), image).has_value());
  // Every byte but offsets 3, 25 and 2794 must equal the file; those three are skipped because the
  // load overwrites them with the forced values checked below.
  for (std::size_t n = 0; n < 4096; ++n) {
    if (n == 3 || n == 25 || n == 2794)
      continue;
    ASSERT_EQ(image.Byte(n), bytes[n]) << n;
  }
  EXPECT_EQ(image.sign_output_off(), 0x00);
  EXPECT_EQ(image.uart_divisor(), 25);
  EXPECT_EQ(image.serial_output_on(), 1);
}

TEST(LoadTableFile, ReadsOnlyTheFirst4096BytesOfALongerFile) {
  TempDir dir;
  // 5000 bytes, 904 more than an image: the extra bytes cause no refusal and are not read, and
  // byte 4095 proves the copy reaches the last image byte.
  auto bytes = RandomFileBytes(5000, "SIGN_P", 2);
  WriteFileBytes(dir.File("long.tbl"), bytes);
  ConfigImage image;
  ASSERT_FALSE(LoadTableFile(dir.File("long.tbl"), image).has_value());
  EXPECT_EQ(image.Byte(4095), bytes[4095]);
  EXPECT_EQ(image.Byte(100), bytes[100]);
}

TEST(LoadTableFile, RefusedFilesLeaveTheImageAsItWas) {
  TempDir dir;
  // A correct tag but one byte short of 4096, so this refusal comes from the size alone.
  WriteFileBytes(dir.File("short.tbl"), RandomFileBytes(4095, "POCSAG", 3));
  // The right size, but the tag is in lower case.
  WriteFileBytes(dir.File("lower.tbl"), RandomFileBytes(4096, "pocsag", 4));
  WriteFileBytes(dir.File("empty.tbl"), {});
  std::filesystem::create_directory(dir.File("folder.tbl"));
  testing::MakeSpecialFile(dir.File("pipe.tbl"));  // opening it must not wait for a writer
  struct Case {
    std::string path;
    Message message;
  };
  const Case cases[] = {
      {dir.File("short.tbl"), PlainMessage("The [" + dir.File("short.tbl") +
                                           "] is not correct format, the file will discard !")},
      {dir.File("lower.tbl"), PlainMessage("The [" + dir.File("lower.tbl") +
                                           "] is not correct format, the file will discard !")},
      {dir.File("empty.tbl"), PlainMessage("The [" + dir.File("empty.tbl") +
                                           "] is not correct format, the file will discard !")},
      {dir.File("missing.tbl"), Message{"Open Error!", "Qird", Icon::Exclamation}},
      {dir.File("folder.tbl"), Message{"Open Error!", "Qird", Icon::Exclamation}},
      {dir.File("pipe.tbl"), Message{"Open Error!", "Qird", Icon::Exclamation}},
      {testing::kEndlessDevice, Message{"Open Error!", "Qird", Icon::Exclamation}},
  };
  // Each case starts from a fresh stamped image and compares whole dumps, so any partial copy
  // before the refusal would show. Files that open but fail the size or tag check get the format
  // message with their path. A missing path, a folder, a pipe and an endless device all get the
  // open error.
  for (const auto& c : cases) {
    ConfigImage image = StartupImage();
    const auto before = image.Dump();
    const auto message = LoadTableFile(c.path, image);
    ASSERT_TRUE(message.has_value()) << c.path;
    EXPECT_EQ(*message, c.message);
    EXPECT_EQ(image.Dump(), before) << c.path;
  }
}

// The three forced fields are set to what a load forces, so the reopened image must equal the
// saved one byte for byte, and the file must hold exactly the 4096 dump bytes.
TEST(SaveTableFile, WritesExactlyTheImageAndReopensToTheSameBytes) {
  TempDir dir;
  ConfigImage image = StartupImage();
  image.set_sign_output_off(0x00);  // what every opened file gets
  image.set_uart_divisor(25);
  image.set_serial_output_on(1);
  image.set_capcode(2, 765432);
  image.SetByte(4094, 0xAB);  // Save writes the checksum bytes as they stand
  ASSERT_FALSE(SaveTableFile(dir.File("x.tbl"), image).has_value());
  const auto file = ReadFileBytes(dir.File("x.tbl"));
  ASSERT_EQ(file.size(), 4096u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), image.Dump().begin()));

  ConfigImage reopened;
  ASSERT_FALSE(LoadTableFile(dir.File("x.tbl"), reopened).has_value());
  EXPECT_EQ(reopened.Dump(), image.Dump());
}

TEST(SaveTableFile, OverwritesTheStartOfALongerFileWithoutTruncating) {
  TempDir dir;
  // An 8192-byte file: the save replaces bytes 0 to 4095 and keeps bytes 4096 to 8191 and the file
  // size.
  const auto old_bytes = RandomFileBytes(8192, "XXXXXX", 5);
  WriteFileBytes(dir.File("big.tbl"), old_bytes);
  const ConfigImage image = StartupImage();
  ASSERT_FALSE(SaveTableFile(dir.File("big.tbl"), image).has_value());
  const auto file = ReadFileBytes(dir.File("big.tbl"));
  ASSERT_EQ(file.size(), 8192u);
  EXPECT_TRUE(std::equal(image.Dump().begin(), image.Dump().end(), file.begin()));
  EXPECT_TRUE(std::equal(file.begin() + 4096, file.end(), old_bytes.begin() + 4096));
}

TEST(SaveTableFile, ReportsEveryFailureAsSaveError) {
  TempDir dir;
  const Message save_error{"Save Error!", "Qird", Icon::Exclamation};
  const ConfigImage image;
  // A missing parent folder and a directory path both give the plain save error.
  EXPECT_EQ(SaveTableFile(dir.File("no/such/folder.tbl"), image), save_error);
  EXPECT_EQ(SaveTableFile(dir.path().string(), image), save_error);
  // Devices and pipes are no table files: nothing is written to them, and nothing waits.
  ASSERT_TRUE(testing::MakeSpecialFile(dir.File("pipe.tbl")));
  std::string cause;
  // The optional third argument receives a text cause for the failure; for the pipe it reports the
  // path is not a regular file.
  EXPECT_EQ(SaveTableFile(dir.File("pipe.tbl"), image, &cause), save_error);
  EXPECT_EQ(cause, "not a regular file");
  EXPECT_EQ(SaveTableFile(testing::kFullDevice, image), save_error);
}

TEST(SaveTableFile, AFullDiskLeavesTheOldFileWholeAndNoNewFile) {
  TempDir dir;
  const auto old_bytes = RandomFileBytes(6000, "POCSAG", 6);
  WriteFileBytes(dir.File("old.tbl"), old_bytes);
  testing::FaultyFdCalls calls;
  // Models a disk with room for 3000 bytes, less than one 4096-byte image, while full_disk is in
  // scope; both saves must fail.
  calls.disk_space = 3000;
  const ScopedFdCalls full_disk(calls);
  const ConfigImage image = StartupImage();
  EXPECT_EQ(SaveTableFile(dir.File("old.tbl"), image), SaveErrorMessage());
  EXPECT_EQ(SaveTableFile(dir.File("new.tbl"), image), SaveErrorMessage());
  EXPECT_EQ(ReadFileBytes(dir.File("old.tbl")), old_bytes);
  // Only old.tbl is left in the folder: the failed save of new.tbl leaves no file behind, under
  // that name or any other.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The expectations fit this rule: text from the first '[' on is replaced by "[name]", and a
// caption with no bracket gets " - [name]" appended. So "a [x] [y]" with "z" becomes "a [z]", and
// a second call only swaps the name.
TEST(CaptionWithFileName, ShowsExactlyOneName) {
  const std::string base = "Tarvex LED Sign Programmer Version 1.4";
  const std::string once = CaptionWithFileName(base, "/w/default.tbl");
  EXPECT_EQ(once, base + " - [/w/default.tbl]");
  EXPECT_EQ(CaptionWithFileName(once, "b.tbl"), base + " - [b.tbl]");
  EXPECT_EQ(CaptionWithFileName("a [x] [y]", "z"), "a [z]");
}

// Module-owned bytes and bits, which the program must carry exactly as they came.
bool ModuleOwned(std::size_t n) {
  // Inclusive first and last offsets. For example, 55 is owned and 56 is not, and the last range
  // ends at 4093, so 4094 and 4095 are not owned.
  const std::pair<std::size_t, std::size_t> ranges[] = {
      {0, 2},       {4, 5},       {9, 10},      {20, 22},     {30, 55},    {80, 96},
      {98, 103},    {125, 127},   {139, 384},   {394, 403},   {405, 405},  {2782, 2782},
      {2790, 2791}, {2825, 2842}, {2871, 2878}, {3135, 3155}, {3162, 4093}};
  for (const auto& [first, last] : ranges) {
    if (n >= first && n <= last)
      return true;
  }
  return false;
}

TEST(ModuleOwnedBytes, SurviveALoadAnEditOfEveryOwnedFieldAndASave) {
  TempDir dir;
  const auto original = RandomFileBytes(4096, "SIGN_P", 6);
  WriteFileBytes(dir.File("in.tbl"), original);
  ConfigImage image;
  ASSERT_FALSE(LoadTableFile(dir.File("in.tbl"), image).has_value());

  // From here on, the program writes every field it may change, with values that differ from
  // random bytes in most places. Only the comparison at the end decides whether any module-owned
  // byte was touched.
  image.set_uart_divisor(208);
  image.set_out_of_range_timeout(9);
  image.set_language(3);
  image.set_test_mode_off(0);
  image.set_band_preset(6);
  image.set_synth_ref(0x01020304);
  image.set_synth_n(0x05060708);
  image.set_roe_off(0);
  image.set_orc_off(0);
  image.set_sign_output_off(0xFF);
  image.set_end_code(0x0D);
  image.set_uart_parity('E');
  image.set_uart_stop_bits(2);
  image.set_uart_data_bits(7);
  for (int s = 0; s < 24; ++s) {
    image.set_fun_type(s, static_cast<std::uint8_t>(s % 4));
    image.set_aes_key_select(s, static_cast<std::uint8_t>(s % 17));
  }
  image.set_pocsag_baud_index(2);
  image.set_polarity(1);
  image.set_pocsag_baud_code(7);
  for (int c = 0; c < 6; ++c) {
    image.set_capcode(c, 1000u * static_cast<std::uint32_t>(c));
    image.set_capcode_off(c, c % 2 == 0);
    image.set_switch_time(c, static_cast<std::uint8_t>(10 * c));
  }
  image.set_baud_reg_a(0x74);
  image.set_capcode_off(0, true);
  image.set_baud_reg_b(0x7F);
  for (int n = 0; n < 9; ++n)
    image.set_output_period(n, static_cast<std::uint8_t>(n));
  image.set_sequential_lock(44);
  image.set_period_scaler(250);
  image.SetText(layout::kFcPassword1, 10, "PASS1");
  image.set_fc_password1_len(5);
  image.SetText(layout::kFcPassword2, 10, "PASS2");
  image.set_fc_password2_len(5);
  image.set_msg_delay_on(1);
  for (int t = 0; t < 5; ++t)
    image.set_ctl_flag(t, 1);
  image.set_msg_delay(1234);
  image.set_power_up_outputs(0xA5);
  image.set_power_up_output9(1);
  image.set_serial_output_on(0);
  image.set_power_up_off(0);
  image.SetText(layout::kReadPassword, 10, "SECRET");
  // Writes a zero directly after the six letters of the read password.
  image.SetByte(layout::kReadPassword + 6, 0);
  image.set_fc_as_password_off(0);
  image.set_rts_off(0);
  image.StampSignature();
  image.set_bandwidth(1);
  image.set_old_firmware(1);
  image.set_aes_off(0);
  image.set_ota_off(0);
  for (std::size_t n = layout::kAesKey; n < layout::kAesKey + 256; ++n)
    image.SetByte(n, 'k');
  // Each of the six profiles is unpacked, and all of its texts get the same header, trailer,
  // function code, flag and empty timeout. Each profile is then packed back; a returned message
  // means the pack failed and stops the test.
  for (int c = 0; c < 6; ++c) {
    auto texts = UnpackProfile(image, c);
    for (auto& t : texts) {
      t.header = "01;02;03;";
      t.trailer = "0D;0A;";
      t.timeout = "";
      t.fc = "77;10;00;00;";
      t.int_fun_cmd = true;
    }
    ASSERT_FALSE(PackProfile(image, c, texts).has_value());
  }
  ASSERT_FALSE(SaveTableFile(dir.File("out.tbl"), image).has_value());

  const auto saved = ReadFileBytes(dir.File("out.tbl"));
  ASSERT_EQ(saved.size(), 4096u);
  // ASSERT stops at the first owned byte that differs and names its offset.
  for (std::size_t n = 0; n < 4096; ++n) {
    if (ModuleOwned(n)) {
      ASSERT_EQ(saved[n], original[n]) << "module byte " << n;
    }
  }
  // These bytes are only partly owned. The masks compare all bits but 0x18 of byte 97 and all but
  // 0x10 of bytes 122 and 2793, so only those bits may change.
  EXPECT_EQ(saved[97] & 0xE7, original[97] & 0xE7);
  EXPECT_EQ(saved[122] & 0xEF, original[122] & 0xEF);
  EXPECT_EQ(saved[2793] & 0xEF, original[2793] & 0xEF);
  EXPECT_EQ(saved[2806], original[2806]);  // a six-letter read password leaves it alone
  EXPECT_EQ(saved[2822], original[2822]);  // the signature's last three bytes
  EXPECT_EQ(saved[2824], original[2824]);
}

}  // namespace
}  // namespace ledsign
