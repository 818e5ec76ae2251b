#include "signcmd/sign_ini.h"

#include <cerrno>

#include "common/regular_file.h"
#include "signcmd/ini_profile.h"

namespace ledsign {
namespace {

Message Failed(const char* text, int error, std::string* cause) {
  if (cause != nullptr)
    *cause = FileErrorText(error);
  return PlainMessage(text);
}

}  // namespace

std::optional<Message> SaveSignIni(const std::string& path, const CommandSet& set,
                                   std::string* cause) {
  std::string bytes;
  const int read_error = ReadIniFile(path, bytes);
  if (read_error != 0 && read_error != ENOENT)
    return Failed("Save Error!", read_error, cause);
  IniText text(bytes);
  for (const CommandInfo& command : CommandsInControlOrder())
    text.Write(kSignIniSection, command.key, set.Value(command.index));
  if (const int error = WriteIniFile(path, text.Bytes()))
    return Failed("Save Error!", error, cause);
  return std::nullopt;
}

std::optional<Message> LoadSignIni(const std::string& path, CommandSet& set, std::string* cause) {
  // A missing file is an error here: read entry by entry it would only give blanks and stop at
  // the first coded list with a conversion error that hides what went wrong.
  std::string bytes;
  if (const int error = ReadIniFile(path, bytes))
    return Failed("Open Error!", error, cause);
  const IniText text(bytes);
  for (const CommandInfo& command : CommandsInControlOrder()) {
    const std::string value = text.Read(kSignIniSection, command.key).value_or(kAbsentEntry);
    if (auto error = set.Assign(command.index, value))
      return error;
  }
  return std::nullopt;
}

}  // namespace ledsign
