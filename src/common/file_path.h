#pragma once
// Paths as the program keeps them (UTF-8 text, on every system) and as std::filesystem and the
// system take them. On Windows a std::filesystem::path made from a narrow string would read it in
// the ANSI code page, so that a name with characters outside it would be lost; these convert
// from and to UTF-8 explicitly.

#include <filesystem>
#include <string>

namespace ledsign {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// `name` in `folder`, joined with the system's separator ("/", or "\\" on Windows).
std::string PathInFolder(const std::string& folder, const std::string& name);

// Whether something (a file, a folder, a device) is at `path`, a symbolic link followed.
bool FileExists(const std::string& path);

// The current folder, or "." when it cannot be found.
std::string CurrentFolder();

}  // namespace ledsign
