/*
 * Turns the ledsign-vmodule argument list into a ModuleOptions, starting from DemoSetup and
 * overriding it option by option. ParseModuleOptions walks the arguments once. It keeps each bank
 * state as text and fills in the identification blocks, faults, link path and serve flags. Only
 * after the loop does it build both banks through ParseBankState, because the default
 * configuration depends on the version block. Any failure stops parsing and returns a
 * ParsedOptions whose options is empty and whose error names the argument.
 */
#include "sim/module_options.h"

#include <fstream>
#include <iterator>

#include "common/text.h"

namespace ledsign::sim {

namespace {

constexpr char kDamagedPrefix[] = "damaged:";

// Reads the image's size in bytes from the start of the file. A shorter file is refused with the
// number of bytes it held, and bytes past the image are left unread.
std::optional<ImageBytes> ReadImageFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Format("cannot open the table file '%s'", path.c_str());
    return std::nullopt;
  }
  ImageBytes image{};
  in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (static_cast<std::size_t>(in.gcount()) != image.size()) {
    error = Format("the table file '%s' holds %lld bytes, not the 4096 of a configuration",
                   path.c_str(), static_cast<long long>(in.gcount()));
    return std::nullopt;
  }
  return image;
}

}  // namespace

const char kModuleUsage[] =
    "usage: ledsign-vmodule [options]\n"
    "A virtual receiver module on a pseudo-terminal. Prints the device path to open (or links it\n"
    "with --link) and serves until interrupted.\n"
    "  --bank0 STATE, --bank1 STATE\n"
    "                     FILE.tbl (that configuration, sealed), erased, default (the default\n"
    "                     configuration, frequency words in the format of --version; the\n"
    "                     starting state of both banks), damaged or damaged:FILE.tbl (check\n"
    "                     words right, data sum wrong)\n"
    "  --model TEXT|blank, --version TEXT|blank\n"
    "                     identification blocks, up to 12 characters: model name (6), 2 unused,\n"
    "                     version (4); default \"POCSAGV02.43\"; blank = all 0xFF\n"
    "  --fault KIND@WHEN  KIND: refuse, silent, garbage, short, early-end; WHEN: N (the Nth\n"
    "                     frame), COMMAND or COMMAND#N (probe, erase, write, read, data, 0x10);\n"
    "                     repeatable\n"
    "  --pace             answer at the speed of a 19200-baud line, with sector erase times\n"
    "  --link PATH        make PATH a symbolic link to the device instead of printing it\n"
    "  --exit-on-close    end when the host closes the device after having opened it\n"
    "  --verbose          print every frame, not only pages and refusals\n"
    "  --help\n";

// The outer optional is empty on failure, with error set. An engaged outer optional holding an
// empty inner one means an erased bank.
std::optional<std::optional<TransferBlock>> ParseBankState(const std::string& text,
                                                           bool new_firmware, std::string& error) {
  if (text == "erased")
    return std::optional<TransferBlock>();
  if (text == "default")
    return std::optional(SealedBank(DefaultConfiguration(new_firmware)));
  if (text == "damaged")
    return std::optional(DamagedBank(DefaultConfiguration(new_firmware)));
  // This test comes after the plain "damaged", which has no colon. sizeof counts the terminating
  // zero, so the path starts after the 8 prefix characters: "damaged:a.tbl" reads "a.tbl".
  if (text.starts_with(kDamagedPrefix)) {
    const auto image = ReadImageFile(text.substr(sizeof kDamagedPrefix - 1), error);
    if (!image)
      return std::nullopt;
    return std::optional(DamagedBank(*image));
  }
  // Any other text is taken as a table file path, so a misspelled keyword such as "erase" ends as
  // a cannot-open error.
  const auto image = ReadImageFile(text, error);
  if (!image)
    return std::nullopt;
  return std::optional(SealedBank(*image));
}

ParsedOptions ParseModuleOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  ModuleOptions options;
  // The banks are made once the version is known: the default configuration depends on it.
  std::string bank_states[2] = {"default", "default"};
  // Returns a copy of result with the message set and options left empty.
  const auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--bank0" || arg == "--bank1" || arg == "--model" ||
                             arg == "--version" || arg == "--fault" || arg == "--link";
    // This is checked before any branch reads args[++i], so an option that needs a value and comes
    // last fails instead of reading past the end.
    if (takes_value && i + 1 >= args.size())
      return fail(Format("%s needs a value", arg.c_str()));
    if (arg == "--bank0" || arg == "--bank1") {
      // A repeated --bank0 or --bank1 replaces the earlier text.
      bank_states[arg == "--bank0" ? 0 : 1] = args[++i];
    } else if (arg == "--model" || arg == "--version") {
      const std::string& value = args[++i];
      // The length check runs before the blank test; "blank" itself is short enough to pass.
      if (value.size() > kIdBlockSize)
        return fail(
            Format("%s '%s': at most %zu characters", arg.c_str(), value.c_str(), kIdBlockSize));
      auto& block = arg == "--model" ? options.setup.model : options.setup.version;
      // An empty optional makes the identification block all 0xFF.
      block = value == "blank" ? std::nullopt : std::optional(value);
    } else if (arg == "--fault") {
      // ParseFault writes its message straight into result.error, so the failing path returns
      // result as it stands.
      const auto fault = ParseFault(args[++i], result.error);
      if (!fault)
        return result;
      options.setup.faults.push_back(*fault);
    } else if (arg == "--link") {
      options.link_path = args[++i];
      // An empty path means printing the device path, so an explicit empty value is refused.
      if (options.link_path.empty())
        return fail("--link needs a path");
    } else if (arg == "--pace") {
      options.serve.pace = true;
    } else if (arg == "--exit-on-close") {
      options.serve.exit_on_host_close = true;
    } else if (arg == "--verbose") {
      options.serve.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after --help, so later bad arguments still fail and the banks are still
      // built.
      options.help = true;
    } else {
      return fail(Format("unknown argument '%s'", arg.c_str()));
    }
  }
  // Building the banks here lets the last --version, wherever it stood, pick the firmware
  // generation. A blank version counts as old firmware.
  for (int b = 0; b < 2; ++b) {
    const auto bank =
        ParseBankState(bank_states[b], NewFirmwareVersion(options.setup.version), result.error);
    if (!bank)
      return result;
    options.setup.banks[b] = *bank;
  }
  result.options = std::move(options);
  return result;
}

}  // namespace ledsign::sim
