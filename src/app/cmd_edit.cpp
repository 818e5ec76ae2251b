// ledsign-cli edit FILE.tbl [--out OUT.tbl] [--firmware old|new] --set CONTROL=VALUE...
//
// Each setting is applied as a user would make it in the main window, so the same rules check it,
// the same messages come out and the same bits are written. Any message means the input was
// rejected: nothing is saved.

#include "app/command.h"
#include "common/codepage.h"
#include "common/text.h"
#include "form/main_form.h"
#include "form/masked_field.h"
#include "rules/key_filters.h"
#include "rules/number.h"

namespace ledsign::cli {

namespace {

struct EditRequest {
  std::string path;
  std::string out;
  std::optional<bool> new_firmware;
  std::vector<std::pair<std::string, std::string>> settings;
};

std::optional<EditRequest> ParseEdit(const std::vector<std::string>& args, std::string& error) {
  EditRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--out" && has_value) {
      request.out = args[++i];
    } else if (arg == "--firmware" && has_value) {
      const std::string& which = args[++i];
      if (which != "old" && which != "new") {
        error = "--firmware takes old or new";
        return std::nullopt;
      }
      request.new_firmware = which == "new";
    } else if (arg == "--set" && has_value) {
      const std::string& setting = args[++i];
      const auto eq = setting.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set takes CONTROL=VALUE, not " + setting;
        return std::nullopt;
      }
      request.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
    } else if (request.path.empty() && arg.rfind("--", 0) != 0) {
      request.path = arg;
    } else {
      error = "usage: edit FILE.tbl [--out OUT.tbl] [--firmware old|new] --set CONTROL=VALUE...";
      return std::nullopt;
    }
  }
  if (request.path.empty()) {
    error = "usage: edit FILE.tbl [--out OUT.tbl] [--firmware old|new] --set CONTROL=VALUE...";
    return std::nullopt;
  }
  return request;
}

// What a setting did: done, or refused with the text to print (empty when the window already
// said why).
struct Outcome {
  bool accepted = true;
  std::string why;
};

Outcome Refused(std::string why) {
  return {false, std::move(why)};
}

Outcome TypeIntoEdit(MainForm& form, const TerminalPrompter& prompter, const Control& c,
                     const std::string& value) {
  const int shown_before = prompter.shown();
  // The limit is the box's, in characters: "１２３" is three of them, not nine bytes.
  const auto characters = DecodeUtf8(value);
  if (!characters)
    return Refused(c.name + ": the text is not valid UTF-8");
  if (c.max_length > 0 && static_cast<int>(characters->size()) > c.max_length)
    return Refused(Format("%s holds at most %d characters", c.name.c_str(), c.max_length));
  // The window holds its texts in Windows-1252, one byte per character, as they are typed.
  const EncodedText typed = EncodeText(*characters, CodePage::Windows1252);
  if (typed.unmappable)
    return Refused(UnmappableCharacterText(*typed.unmappable, CodePage::Windows1252));
  form.Focus(c.name);
  // An empty value is a box the user emptied (as with Backspace), not one merely passed through:
  // "edtReadPass=" clears the read password.
  if (value.empty())
    form.KeyUp("");
  for (const char ch : typed.bytes) {
    const KeyVerdict verdict = form.Type(ch);
    if (!verdict.keep && !verdict.to_input_sink) {
      const std::string shown =
          Utf8Of(DecodeByte(static_cast<std::uint8_t>(ch), CodePage::Windows1252));
      return verdict.message
                 ? Refused("")
                 : Refused(Format("%s: '%s' is not accepted", c.name.c_str(), shown.c_str()));
    }
    if (prompter.shown() != shown_before)
      return Refused("");  // a key-up rule refused the text: the rest is not typed
  }
  form.Focus(kInputSink);  // leaving the box runs its exit rule
  return {};
}

// A masked box holds two-character fields separated by ";": the value is typed into it as a user
// would after tabbing in (the whole text selected, so typing fills it afresh). A digit the box has
// no field left for is refused rather than lost.
Outcome TypeIntoMask(MainForm& form, const Control& c, const std::string& value) {
  const int fields = MaskedFields(c.max_length);
  form.Focus(c.name);
  for (const char ch : value) {
    const Control& box = form.control(c.name);
    const bool past_the_end = box.selected == 0 && box.cursor >= static_cast<int>(box.text.size());
    if (ch != kMaskSeparator && past_the_end)
      return Refused(Format("%s holds at most %d fields", c.name.c_str(), fields));
    if (!form.Type(ch).keep)
      return Refused(Format("%s: '%c' is not accepted", c.name.c_str(), ch));
  }
  form.Focus(kInputSink);
  return {};
}

Outcome PickItem(MainForm& form, const Control& c, const std::string& value) {
  int index = -1;
  if (value.size() > 1 && value[0] == '#') {
    const auto n = ParseInteger(value.substr(1));
    if (n && *n >= 0 && *n < static_cast<int>(c.items.size()))
      index = *n;
  } else {
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      if (c.items[i] == value)
        index = static_cast<int>(i);
    }
  }
  if (index < 0) {
    std::string choices;
    for (const auto& item : c.items)
      choices += (choices.empty() ? "" : "|") + item;
    return Refused(Format("%s has no item %s (items: %s, or #0..#%zu)", c.name.c_str(),
                          value.c_str(), choices.c_str(), c.items.size() - 1));
  }
  form.Focus(c.name);
  form.SelectItem(c.name, index);
  form.Focus(kInputSink);
  return {};
}

Outcome SetCheck(MainForm& form, const Control& c, const std::string& value) {
  bool checked;
  if (value == "on" || value == "1" || value == "true" || value == "checked") {
    checked = true;
  } else if (value == "off" || value == "0" || value == "false" || value == "unchecked") {
    checked = false;
  } else {
    return Refused(Format("%s takes on or off, not %s", c.name.c_str(), value.c_str()));
  }
  form.Focus(c.name);
  form.SetChecked(c.name, checked);
  form.Focus(kInputSink);
  return {};
}

Outcome ApplySetting(MainForm& form, const TerminalPrompter& prompter, const std::string& name,
                     const std::string& value) {
  const Control* c = form.Find(name);
  if (c == nullptr || !form.IsInput(name) || name == kInputSink)
    return Refused("no editable control named " + name + " (see: ledsign-cli controls)");
  if (!form.CanFocus(name))
    return Refused(name + " cannot be edited now: it is hidden or disabled");
  switch (c->kind) {
    case ControlKind::Edit:
      return TypeIntoEdit(form, prompter, *c, value);
    case ControlKind::MaskEdit:
      return TypeIntoMask(form, *c, value);
    case ControlKind::ComboBox:
      return PickItem(form, *c, value);
    default:
      return SetCheck(form, *c, value);
  }
}

}  // namespace

int RunEdit(CommandContext& context) {
  std::string error;
  const auto request = ParseEdit(context.args, error);
  if (!request)
    return UsageError(context, error);
  MainForm form(context.prompter, context.working_directory);
  form.Refresh();
  form.StartWithoutTable();
  if (!form.OpenFile(request->path))
    return kExitFailed;
  if (request->new_firmware) {
    // What identifying a module does to the window and the image.
    const bool new_firmware = *request->new_firmware;
    form.SetNewFirmware(new_firmware);
    form.image().set_old_firmware(new_firmware ? 0 : 1);
    if (!new_firmware)
      form.image().set_aes_off(layout::kFlagOff);
  }
  for (const auto& [name, value] : request->settings) {
    const int shown_before = context.prompter.shown();
    const Outcome outcome = ApplySetting(form, context.prompter, name, value);
    if (!outcome.why.empty())
      std::fprintf(context.err, "ledsign-cli: %s\n", outcome.why.c_str());
    if (!outcome.accepted || context.prompter.shown() != shown_before)
      return kExitUsage;
  }
  const std::string target = request->out.empty() ? request->path : request->out;
  return form.SaveAs(target) ? kExitOk : kExitFailed;
}

}  // namespace ledsign::cli
