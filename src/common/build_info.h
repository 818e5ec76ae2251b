#pragma once
// What this build of the programs is: the version (the project's), the source commit when the
// build was configured from a git checkout, and how it was built.

#include <string>

namespace ledsign {

// "1.4"
const char* ProgramVersion();
// The abbreviated commit, or empty when the sources did not come from git.
const char* SourceCommit();
// "RelWithDebInfo build, GNU 12.2.0"
std::string BuildDescription();
// "ledsign-cli 1.4 (commit 3ab1fc9f9439)": the line `--version` prints.
std::string VersionLine(const std::string& program);

}  // namespace ledsign
