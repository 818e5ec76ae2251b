// The sign command set in its INI file. Input: the file's bytes. "Open INI File" loads the set
// from it (stopping where a coded value is refused); that set saved into a new file and loaded
// again comes back unchanged: a file the system writes loads back as it was saved.

#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/ini_read_back.h"
#include "signcmd/command_set.h"
#include "signcmd/ini_profile.h"
#include "signcmd/sign_ini.h"

namespace {

using ledsign::CommandInfo;
using ledsign::CommandsInControlOrder;
using ledsign::IniText;
using ledsign::kSignIniSection;

// Every command in control order until a value is refused; whether all were taken.
bool Load(const IniText& file, ledsign::CommandSet& set) {
  for (const CommandInfo& command : CommandsInControlOrder()) {
    const std::string value =
        file.Read(kSignIniSection, command.key).value_or(ledsign::kAbsentEntry);
    if (set.Assign(command.index, value))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ledsign::CommandSet loaded;
  Load(IniText(std::string_view(reinterpret_cast<const char*>(data), size)), loaded);

  IniText saved;
  for (const CommandInfo& command : CommandsInControlOrder())
    saved.Write(kSignIniSection, command.key, loaded.Value(command.index));
  ledsign::CommandSet again;
  FUZZ_CHECK(Load(IniText(saved.Bytes()), again));
  for (const CommandInfo& command : CommandsInControlOrder())
    FUZZ_CHECK(again.Value(command.index) == ledsign::fuzz::ReadBack(loaded.Value(command.index)));
  return 0;
}
