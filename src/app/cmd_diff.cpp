// ledsign-cli diff A.tbl B.tbl [--json]
//
// The fields in which two table files differ, named and shown as the main window shows them
// after opening each (passwords masked). Exit 0 when they agree, 1 when they differ, 2 when
// either file cannot be taken.

#include "app/command.h"
#include "app/form_printer.h"
#include "form/image_differences.h"
#include "image/table_file.h"

namespace ledsign::cli {
namespace {

constexpr const char* kUsage = "usage: diff A.tbl B.tbl [--json]";

bool Load(CommandContext& context, const std::string& path, ConfigImage& image) {
  std::string cause;
  if (const auto problem = LoadTableFile(path, image, &cause)) {
    if (cause.empty())
      context.prompter.Show(*problem);
    else
      context.prompter.ShowWithCause(*problem, path + ": " + cause);
    return false;
  }
  return true;
}

std::string AsJson(const std::string& a, const std::string& b,
                   const std::vector<FieldDifference>& differences) {
  std::string out =
      "{\n  \"a\": " + JsonString(a) + ",\n  \"b\": " + JsonString(b) + ",\n  \"differences\": [";
  for (std::size_t i = 0; i < differences.size(); ++i) {
    const FieldDifference& d = differences[i];
    out += (i ? ",\n" : "\n");
    out += "    {\"field\": " + JsonString(d.field) + ", \"a\": " + JsonString(d.a) +
           ", \"b\": " + JsonString(d.b) + "}";
  }
  out += differences.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace

int RunDiff(CommandContext& context) {
  std::vector<std::string> paths;
  bool json = false;
  for (const std::string& arg : context.args) {
    if (arg == "--json")
      json = true;
    else if (arg.rfind("--", 0) == 0)
      return UsageError(context, kUsage);
    else
      paths.push_back(arg);
  }
  if (paths.size() != 2)
    return UsageError(context, kUsage);
  ConfigImage a;
  ConfigImage b;
  if (!Load(context, paths[0], a) || !Load(context, paths[1], b))
    return kExitUsage;
  // The frequency words are decoded as the window decodes the first file's: in the old format
  // when a read of an old-firmware module saved it.
  const bool new_firmware = a.old_firmware() != 1;
  const std::vector<FieldDifference> differences = ImageDifferences(a, b, new_firmware);
  std::string text;
  if (json) {
    text = AsJson(paths[0], paths[1], differences);
  } else if (!differences.empty()) {
    text = DifferenceLines(differences, "in " + paths[0], "in " + paths[1]) + "\n";
  }
  std::fputs(text.c_str(), context.out);
  return differences.empty() ? kExitOk : kExitFailed;
}

}  // namespace ledsign::cli
