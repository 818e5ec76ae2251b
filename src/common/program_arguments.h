#pragma once
// A program's command-line words after its name, as UTF-8 text. On Windows the narrow argv of
// main() is in the ANSI code page, where a file name with other characters arrives as question
// marks; there the words are taken from the wide command line instead.

#include <string>
#include <vector>

namespace ledsign {

std::vector<std::string> ProgramArguments(int argc, char** argv);

#ifdef _WIN32
// The words after the program's name in a Windows command line, split as the C runtime does.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* command_line);
#endif

}  // namespace ledsign
