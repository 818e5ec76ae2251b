#pragma once
// Names that are no regular files, as each system has them, for the tests that the file code
// neither waits on them nor writes into them.

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ledsign::testing {

// Makes something at `path` that is no regular file and that a plain open would wait on: a named
// pipe without a writer. Windows keeps its named pipes outside the folders, so there it is a
// folder, the other kind of name that must be refused.
inline bool MakeSpecialFile(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::create_directory(path);
#else
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

// Devices: one giving bytes without end and one refusing every write, or the null device where
// the system has no such.
#ifdef _WIN32
inline const std::string kEndlessDevice = "NUL";
inline const std::string kFullDevice = "NUL";
#else
inline const std::string kEndlessDevice = "/dev/zero";
inline const std::string kFullDevice = "/dev/full";
#endif

}  // namespace ledsign::testing
