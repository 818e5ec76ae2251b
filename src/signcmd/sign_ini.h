#pragma once
// Command set files (*.ini): section "LED Sign" with one entry per command, in control order.
// Other sections and entries of a file are neither read nor changed.

#include <optional>
#include <string>

#include "common/message.h"
#include "signcmd/command_set.h"

namespace ledsign {

inline constexpr const char* kSignIniSection = "LED Sign";
// What an absent entry reads as.
inline constexpr const char* kAbsentEntry = "   ";

// Writes every command's value as key=value into section "LED Sign". A failure (folder not
// writable, disk full, not a regular file) returns "Save Error!", leaves an existing file as it
// was and no new file behind; `cause`, when given, gets why.
std::optional<Message> SaveSignIni(const std::string& path, const CommandSet& set,
                                   std::string* cause = nullptr);

// Reads every command's entry in control order and assigns it by the load rules. A coded value
// that is not hexadecimal stops the load there with the conversion error; the commands before it
// keep their new values, the later ones their old values. A file that is missing or cannot be
// read (not a regular file, over kMaxIniFileSize) returns "Open Error!" and changes nothing;
// `cause`, when given, gets why.
std::optional<Message> LoadSignIni(const std::string& path, CommandSet& set,
                                   std::string* cause = nullptr);

}  // namespace ledsign
