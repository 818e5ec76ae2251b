/*
 * Checks ComPortFromFriendlyName. It gives the COM name in parentheses, an empty string when COM
 * appears without parentheses, and no value when there is no COM at all. PrintTo and the lambda
 * label each row by its name.
 */
#include "link/port_enumerator.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

struct FriendlyNameCase {
  const char* name;
  const char* friendly;
  std::optional<std::string> entry;
};

void PrintTo(const FriendlyNameCase& row, std::ostream* out) {
  *out << row.name;
}

class FriendlyName : public ::testing::TestWithParam<FriendlyNameCase> {};

TEST_P(FriendlyName, YieldsTheComEntry) {
  EXPECT_EQ(ComPortFromFriendlyName(GetParam().friendly), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, FriendlyName,
    ::testing::Values(FriendlyNameCase{"UsbAdapter", "USB Serial Port (COM7)", "COM7"},
                      FriendlyNameCase{"BuiltIn", "Communications Port (COM1)", "COM1"},
                      FriendlyNameCase{"TwoDigits", "Prolific USB-to-Serial (COM12)", "COM12"},
                      FriendlyNameCase{"NoCom", "Bluetooth Link", std::nullopt},
                      FriendlyNameCase{"NoParenthesis", "Modem COM3", ""}),
    [](const ::testing::TestParamInfo<FriendlyNameCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ledsign
