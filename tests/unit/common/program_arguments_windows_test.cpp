#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_arguments.h"

namespace ledsign {
namespace {

// Quoted words with spaces and characters outside every ANSI code page arrive whole, in UTF-8.
TEST(ProgramArguments, WordsOfTheWideCommandLineArriveAsUtf8) {
  EXPECT_EQ(ArgumentsOfCommandLine(L"ledsign-cli.exe show \"Z\u00e4hler \u65e5.tbl\" --port COM5"),
            (std::vector<std::string>{"show", "Z\xC3\xA4hler \xE6\x97\xA5.tbl", "--port", "COM5"}));
  EXPECT_EQ(ArgumentsOfCommandLine(L"ledsign-cli.exe"), std::vector<std::string>{});
}

}  // namespace
}  // namespace ledsign
