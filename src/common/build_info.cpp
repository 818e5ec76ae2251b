/*
 * Reports the build's version, its commit, and its build type with compiler, all taken from the
 * macros of build_version.h.
 */
#include "common/build_info.h"

#include "build_version.h"

namespace ledsign {

const char* ProgramVersion() {
  return LEDSIGN_VERSION;
}

const char* SourceCommit() {
  return LEDSIGN_COMMIT;
}

std::string BuildDescription() {
  return std::string(LEDSIGN_BUILD_TYPE) + " build, " + LEDSIGN_COMPILER;
}

std::string VersionLine(const std::string& program) {
  std::string line = program + " " + ProgramVersion();
  // The commit part is added only when a commit was recorded.
  if (*SourceCommit() != '\0')
    line += std::string(" (commit ") + SourceCommit() + ")";
  return line;
}

}  // namespace ledsign
