#include "common/program_arguments.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "common/windows_system.h"

namespace ledsign {

std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* command_line) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(command_line, &count);
  std::vector<std::string> arguments;
  if (words == nullptr)
    return arguments;
  for (int i = 1; i < count; ++i)
    arguments.push_back(windows::Utf8FromUtf16(words[i]));
  ::LocalFree(words);
  return arguments;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments = ArgumentsOfCommandLine(::GetCommandLineW());
  // Should the wide command line not split into the same number of words, argv is the safer
  // choice: it is what the C runtime itself took apart.
  if (arguments.size() != static_cast<std::size_t>(argc > 0 ? argc - 1 : 0))
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  return arguments;
}

}  // namespace ledsign
