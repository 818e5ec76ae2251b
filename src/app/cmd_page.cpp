// ledsign-cli page [--id N] [--russian] [--hex] TEXT
//
// The pager message sender's Direct Send: TEXT to receiver ID N (0 unless given), as "Normal" or
// "Russian" text, or with --hex as hexadecimal digit pairs ("ASCII(8 bits)"). Input the window
// would refuse is refused before the module is searched: its message, exit 2.

#include <variant>

#include "app/command.h"
#include "app/device_session.h"
#include "protocol/direct_send.h"
#include "sysmenu/pager_page.h"

namespace ledsign::cli {
namespace {

constexpr const char* kPageUsage = "usage: page [--id N] [--russian] [--hex] TEXT";

struct PageArgs {
  std::string id = "0";
  int lang = kLangNormal;
  int format = kFormat7Bit;
  std::optional<std::string> text;
};

std::optional<PageArgs> ParsePage(const std::vector<std::string>& args) {
  PageArgs page;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--id" && i + 1 < args.size()) {
      page.id = args[++i];
    } else if (arg == "--russian") {
      page.lang = kLangRussian;
    } else if (arg == "--hex") {
      page.format = kFormat8Bit;
    } else if (!page.text && (arg.rfind("--", 0) != 0 || arg == "--")) {
      page.text = arg == "--" && i + 1 < args.size() ? args[++i] : arg;
    } else {
      return std::nullopt;
    }
  }
  if (!page.text)
    return std::nullopt;
  return page;
}

}  // namespace

int RunPage(CommandContext& context) {
  const auto args = ParsePage(context.args);
  if (!args)
    return UsageError(context, kPageUsage);
  const auto text = DecodeUtf8(*args->text);
  if (!text)
    return UsageError(context, "the text is not valid UTF-8");
  const auto prepared = PreparePage(args->id, args->lang, args->format, *text);
  if (const auto* refused = std::get_if<Message>(&prepared)) {
    context.prompter.Show(*refused);
    return kExitUsage;
  }
  const PageRequest& page = std::get<PageRequest>(prepared);
  DeviceSession session(context);
  // A text the record cannot carry (hexadecimal that is not whole pairs, a record over its
  // limit) is refused here too, before the module search.
  const auto record = BuildPageRecord(page, 0x80, session.clock().Now());
  if (const auto* refused = std::get_if<Message>(&record)) {
    context.prompter.Show(*refused);
    return kExitUsage;
  }
  return DirectSend(session.context(), page) == Outcome::kSuccess ? kExitOk : kExitFailed;
}

}  // namespace ledsign::cli
