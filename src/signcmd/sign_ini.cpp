#include "signcmd/sign_ini.h"

#include "signcmd/ini_profile.h"

namespace ledsign {

std::optional<Message> SaveSignIni(const std::string& path, const CommandSet& set) {
  const auto bytes = ReadIniBytes(path);
  if (!bytes)
    return PlainMessage("Save Error!");
  IniText text(*bytes);
  for (const CommandInfo& command : CommandsInControlOrder())
    text.Write(kSignIniSection, command.key, set.Value(command.index));
  if (!WriteIniBytes(path, text.Bytes()))
    return PlainMessage("Save Error!");
  return std::nullopt;
}

std::optional<Message> LoadSignIni(const std::string& path, CommandSet& set) {
  const auto bytes = ReadIniBytes(path);
  if (!bytes)
    return PlainMessage("Open Error!");
  const IniText text(*bytes);
  for (const CommandInfo& command : CommandsInControlOrder()) {
    const std::string value = text.Read(kSignIniSection, command.key).value_or(kAbsentEntry);
    if (auto error = set.Assign(command.index, value))
      return error;
  }
  return std::nullopt;
}

}  // namespace ledsign
