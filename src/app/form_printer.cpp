/*
 * Renders a MainForm for people or for scripts. FormAsText keeps only the controls that hold a
 * configuration value, one line each with name, caption, shown value and unit, and marks those
 * hidden or disabled. FormAsJson lists every control with its raw fields, after the form-wide
 * settings. Both decide what the user sees by walking each control's chain of parents.
 */
#include "app/form_printer.h"

#include "common/text.h"

namespace ledsign::cli {

namespace {

// Structure and menu entries carry no value of the configuration.
bool HoldsAValue(const Control& c) {
  // Only these five kinds can hold a value, and the input sink and PB1 are left out by name even
  // though they are of such a kind.
  switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
      return c.name != kInputSink && c.name != "PB1";
    default:
      return false;
  }
}

std::string Shown(const MainForm& form, const Control& c) {
  switch (c.kind) {
    case ControlKind::ComboBox:
      // A negative index (nothing selected) prints "(none)"; otherwise the selected item's text is
      // printed.
      return c.index >= 0 ? c.items[static_cast<std::size_t>(c.index)] : "(none)";
    case ControlKind::CheckBox:
      return c.checked ? "on" : "off";
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
      // A password prints as one asterisk per byte, so "abc" shows as "***": the length stays
      // visible but the content does not.
      return c.password ? std::string(c.text.size(), '*') : c.text;
    default:
      (void)form;
      return c.text;
  }
}

// Whether the user sees the control: it and every container around it visible.
bool Visible(const MainForm& form, const Control& c) {
  // Climbs parent names through Find until a control has no parent, and one hidden container hides
  // everything inside it. A parent name that Find returns null for also ends the climb, and the
  // control then counts as visible.
  for (const Control* p = &c; p != nullptr;
       p = p->parent.empty() ? nullptr : form.Find(p->parent)) {
    if (!p->visible)
      return false;
  }
  return true;
}

}  // namespace

std::string FormAsText(const MainForm& form) {
  std::string out = form.caption() + "\n";
  for (const Control& c : form.controls()) {
    if (!HoldsAValue(c))
      continue;
    std::string line = c.name + "  " + ShownCaption(c.caption);
    // A label shows its text after the caption instead of " = value", with a separating space only
    // when there is a caption.
    if (c.kind != ControlKind::Label)
      line += " = " + Shown(form, c);
    else if (!c.text.empty())
      line += (c.caption.empty() ? "" : " ") + c.text;
    if (!c.unit.empty())
      line += " " + c.unit;
    // "(hidden)" wins over "(disabled)", and "(disabled)" is given only to input controls that
    // cannot take the focus.
    if (!Visible(form, c))
      line += "  (hidden)";
    else if (!form.CanFocus(c.name) && form.IsInput(c.name))
      line += "  (disabled)";
    out += line + "\n";
  }
  return out;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += Format("\\u%04x", byte);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string FormAsJson(const MainForm& form) {
  const auto boolean = [](bool b) { return b ? "true" : "false"; };
  std::string out = "{\n";
  out += "  \"caption\": " + JsonString(form.caption()) + ",\n";
  out += "  \"file\": " + JsonString(form.current_file()) + ",\n";
  out += Format("  \"new_firmware\": %s,\n", boolean(form.new_firmware()));
  out += Format("  \"band_multiplier\": %u,\n", static_cast<unsigned>(form.frequency().k));
  out += Format("  \"channel_spacing\": %u,\n", static_cast<unsigned>(form.frequency().spacing));
  out += Format("  \"selected_profile\": %d,\n", form.selected_profile());
  // %.15g prints up to 15 significant digits with no trailing zeros: 0.5 prints as 0.5 and 2 as 2.
  out += "  \"prescaler\": " + Format("%.15g", form.prescaler()) + ",\n";
  out += "  \"controls\": [\n";
  bool first = true;
  for (const Control& c : form.controls()) {
    // A separator is written before every element except the first, so the array never ends in a
    // trailing comma.
    out += first ? "" : ",\n";
    first = false;
    out += "    {\"name\": " + JsonString(c.name) + ", \"kind\": " + JsonString(KindName(c.kind)) +
           ", \"parent\": " + JsonString(c.parent) + Format(", \"tag\": %d", c.tag) +
           ", \"caption\": " + JsonString(ShownCaption(c.caption)) +
           ", \"text\": " + JsonString(c.text);
    if (!c.items.empty()) {
      out += ", \"items\": [";
      for (std::size_t i = 0; i < c.items.size(); ++i)
        out += (i ? ", " : "") + JsonString(c.items[i]);
      out += "]";
      out += Format(", \"index\": %d", c.index);
      // "selected" is JSON null when no item is selected.
      out += ", \"selected\": " +
             (c.index >= 0 ? JsonString(c.items[static_cast<std::size_t>(c.index)]) : "null");
    }
    if (c.kind == ControlKind::CheckBox)
      out += Format(", \"checked\": %s", boolean(c.checked));
    // "enabled" and "visible" are the control's own flags. "shown" also needs every parent to be
    // visible. "editable" needs the control to take the focus and excludes the input sink.
    out += Format(", \"enabled\": %s, \"visible\": %s, \"shown\": %s, \"editable\": %s}",
                  boolean(c.enabled), boolean(c.visible), boolean(Visible(form, c)),
                  boolean(form.CanFocus(c.name) && c.name != kInputSink));
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace ledsign::cli
