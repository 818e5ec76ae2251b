#pragma once
// Whole files as the table and INI files use them. Only regular files are read or replaced: a
// named pipe or a device given as a file name would otherwise block the program in open() or
// deliver bytes without end. Results are errno-style: 0, an errno value, or kNotRegularFile.
// Paths are UTF-8 text on every system.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_descriptor.h"

namespace ledsign {

// The file exists but is a folder, a named pipe, a device or a socket.
inline constexpr int kNotRegularFile = -1;

// What went wrong, for a person: "not a regular file", or the system's text for the errno value.
std::string FileErrorText(int error);

// Opens `path` for reading without waiting (a named pipe would wait for a writer) and keeps it
// only when it is a regular file.
int OpenRegularFile(const std::string& path, UniqueFd& file);

// The whole file into `bytes`; EFBIG when it holds more than `max_size` bytes.
int ReadRegularFile(const std::string& path, std::size_t max_size, std::string& bytes);

// What becomes of an existing file's bytes beyond the new ones.
enum class OldTail { kDrop, kKeep };

// Makes the file at `path` start with `head`; with kKeep, an existing longer file keeps its bytes
// beyond `head`. A symbolic link is followed and the file it names is replaced.
//
// An existing file is replaced by a new file written beside it in the same folder and renamed
// over it, with the old file's permissions and, where the system allows, its owner. A failure at
// any step leaves the old file as it was. Where no file can be made in the folder, the file is
// written in place, but only when nothing of the old text could be left behind (kKeep, or a new
// text not shorter than the old one); should that write fail, the old bytes are put back.
// A new file that cannot be written whole is removed again.
int ReplaceFile(const std::string& path, std::string_view head, OldTail tail);

// Makes a new file at `path` holding `bytes`; EEXIST when the name is taken, so that nothing is
// ever written over. A file that cannot be written whole is removed again.
int CreateNewFile(const std::string& path, std::string_view bytes);

// Opens `path` for writing from its start, emptied, or makes it; a file it makes is readable and
// writable by its owner only (where the system has owner permissions), for files that may hold
// secrets.
int CreateOwnerOnlyFile(const std::string& path, UniqueFd& file);

}  // namespace ledsign
