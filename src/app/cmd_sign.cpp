// ledsign-cli sign [--ini FILE] [--set KEY=VALUE]... [--save-ini FILE] [--no-send]
//
// The LED sign command set as the sign command window holds it: every command at its default
// and the date and time commands at the current moment, then FILE, then each assignment by the
// load rules; then the set is saved, then sent.
//
// A loaded file's TXLEDDATE and TXLEDTIME do not last: the window fills both with the current
// moment each time it becomes active again, which it does as soon as the open dialog closes, so a
// file's stale date never reaches the sign from there. The command does the same. A --set of
// either command is kept, as a value typed into the window after opening the file would be.

#include "app/command.h"
#include "app/device_session.h"
#include "common/codepage.h"
#include "signcmd/command_set.h"
#include "signcmd/device_sign_link.h"
#include "signcmd/sign_ini.h"

namespace ledsign::cli {
namespace {

constexpr const char* kSignUsage =
    "usage: sign [--ini FILE] [--set KEY=VALUE]... [--save-ini FILE] [--no-send]";

struct SignArgs {
  std::string ini;
  std::vector<std::string> settings;
  std::string save_ini;
  bool send = true;
};

std::optional<SignArgs> ParseSign(const std::vector<std::string>& args) {
  SignArgs sign;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--ini" && has_value && sign.ini.empty()) {
      sign.ini = args[++i];
    } else if (arg == "--set" && has_value) {
      sign.settings.push_back(args[++i]);
    } else if (arg == "--save-ini" && has_value && sign.save_ini.empty()) {
      sign.save_ini = args[++i];
    } else if (arg == "--no-send") {
      sign.send = false;
    } else {
      return std::nullopt;
    }
  }
  return sign;
}

// The assignment's text in the sign's code page, as the window converts what is typed into it.
std::optional<Message> AssignTyped(CommandSet& set, const std::string& assignment) {
  const auto characters = DecodeUtf8(assignment);
  if (!characters)
    return PlainMessage("'" + assignment + "' is not valid UTF-8");
  const EncodedText encoded = EncodeText(*characters, CodePage::Windows1252);
  if (encoded.unmappable)
    return PlainMessage(UnmappableCharacterText(*encoded.unmappable, CodePage::Windows1252));
  return AssignSetting(set, encoded.bytes);
}

}  // namespace

int RunSign(CommandContext& context) {
  const auto args = ParseSign(context.args);
  if (!args)
    return UsageError(context, kSignUsage);
  DeviceSession session(context);
  const LocalDateTime activation = session.clock().Now();
  CommandSet set;
  set.SetDateTime(activation);
  if (!args->ini.empty()) {
    std::string cause;
    if (const auto failure = LoadSignIni(args->ini, set, &cause)) {
      if (cause.empty())
        context.prompter.Show(*failure);
      else
        context.prompter.ShowWithCause(*failure, args->ini + ": " + cause);
      // A file that cannot be read is a failure; a value in it that the set refuses is input.
      return failure->text == "Open Error!" ? kExitFailed : kExitUsage;
    }
    set.SetDateTime(activation);
  }
  for (const std::string& setting : args->settings) {
    if (const auto refused = AssignTyped(set, setting)) {
      context.prompter.Show(*refused);
      return kExitUsage;
    }
  }
  if (!args->save_ini.empty()) {
    std::string cause;
    if (const auto failure = SaveSignIni(args->save_ini, set, &cause)) {
      context.prompter.ShowWithCause(*failure, args->save_ini + ": " + cause);
      return kExitFailed;
    }
  }
  if (!args->send)
    return kExitOk;
  switch (SendCommandSet(set, session.context())) {
    case SendOutcome::Success:
      return kExitOk;
    case SendOutcome::Refused:
      return kExitUsage;
    default:
      return kExitFailed;
  }
}

}  // namespace ledsign::cli
