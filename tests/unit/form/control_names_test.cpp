// Every control name the window, the form's handlers and the command-line tool write in their
// code names a control of the main window, of the kind its prefix promises. The names are looked
// up at run time, so without this a misspelt one would fail only when a user reaches it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "form/main_window_controls.h"

namespace ledsign {
namespace {

namespace fs = std::filesystem;

// The sources that look controls up by name.
std::vector<fs::path> SourcesUsingControlNames() {
  const fs::path src = fs::path(LEDSIGN_SOURCE_DIR) / "src";
  std::vector<fs::path> files = {
      src / "ui" / "main_window_widgets.cpp", src / "ui" / "window_device_hooks.cpp",
      src / "app" / "form_printer.cpp", src / "app" / "cli_device_hooks.cpp"};
  for (const auto& [folder, prefix] :
       {std::pair{"form", "main_form"}, std::pair{"ui", "frm_air"}, std::pair{"app", "cmd_"}}) {
    for (const auto& entry : fs::directory_iterator(src / folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".cpp"))
        files.push_back(entry.path());
    }
  }
  return files;
}

// Names the window gives the entries and parts it adds beside the form's controls.
const std::set<std::string> kWindowOwnNames = {
    "frmAir",      "Help1",        "About1",    "CompareWithFile1",
    "OpenBackup1", "RecentFiles1", "lblFreqMHz"};  // the frequency in MHz beside the Freq. box

// The kinds a name's prefix promises; a name without one of these prefixes is a menu entry.
struct Prefix {
  const char* prefix;
  std::set<ControlKind> kinds;
};
const std::vector<Prefix> kPrefixes = {
    {"edt", {ControlKind::Edit, ControlKind::MaskEdit}},
    {"Edit", {ControlKind::Edit, ControlKind::MaskEdit}},
    {"cbo", {ControlKind::ComboBox}},
    {"ComboBox", {ControlKind::ComboBox}},
    {"chk", {ControlKind::CheckBox}},
    {"CheckBox", {ControlKind::CheckBox}},
    {"lbl", {ControlKind::Label}},
    {"Label", {ControlKind::Label}},
    {"grp", {ControlKind::Group, ControlKind::Pane}},
    {"group", {ControlKind::Group, ControlKind::Pane}},
    {"GroupBox", {ControlKind::Group, ControlKind::Pane}},
    {"PB", {ControlKind::Label}},  // the progress bar, shown by the window
    {"pan", {ControlKind::Panel}},
    {"Panel", {ControlKind::Panel}},
    {"stc", {ControlKind::Tab}},
    {"StatusBar", {ControlKind::StatusBar}},
};

std::set<ControlKind> PromisedKinds(const std::string& name) {
  for (const Prefix& p : kPrefixes) {
    if (name.starts_with(p.prefix))
      return p.kinds;
  }
  return {ControlKind::MenuItem};
}

// String literals shaped like control names: "edtFreq", "Edit7", "CheckBox%d" (a numbered
// family), "Open1"; words without a digit or an inner capital are other texts.
std::map<std::string, std::string> NamesWrittenIn(const std::vector<fs::path>& files) {
  static const std::regex literal(R"re("([A-Za-z][A-Za-z0-9]*(?:%d)?)")re");
  static const std::regex name_like(R"(.*[0-9]|.*%d|[a-z]+[A-Z].*)");
  std::map<std::string, std::string> names;  // name -> the file it was seen in
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (std::regex_match(name, name_like))
        names.emplace(name, file.filename().string());
    }
  }
  return names;
}

// The controls `name` stands for: itself, every member of a "%d" family, or, for the stem of a
// family ("edtFC" of "edtFC1".."edtFC4", "grpFun" of "grpFunA".."grpFunD"), its members.
std::vector<const Control*> ControlsNamed(const std::string& name,
                                          const std::vector<Control>& controls) {
  std::string pattern = name;
  if (const auto at = pattern.find("%d"); at != std::string::npos)
    pattern.replace(at, 2, "[0-9]+");
  const std::regex exact(pattern), family(pattern + "([0-9]+|[A-Z])");
  std::vector<const Control*> found;
  for (const Control& c : controls) {
    if (std::regex_match(c.name, exact))
      found.push_back(&c);
  }
  if (found.empty()) {
    for (const Control& c : controls) {
      if (std::regex_match(c.name, family))
        found.push_back(&c);
    }
  }
  return found;
}

TEST(ControlNames, EveryNameInTheCodeIsAControlOfThePromisedKind) {
  const std::vector<Control> controls = DesignedMainWindowControls();
  const auto files = SourcesUsingControlNames();
  ASSERT_GE(files.size(), 8u) << "the sources were not found under " << LEDSIGN_SOURCE_DIR;
  const auto names = NamesWrittenIn(files);
  ASSERT_GE(names.size(), 50u);
  for (const auto& [name, file] : names) {
    if (kWindowOwnNames.contains(name))
      continue;
    const auto found = ControlsNamed(name, controls);
    EXPECT_FALSE(found.empty()) << "\"" << name << "\" in " << file << " names no control";
    const auto kinds = PromisedKinds(name);
    for (const Control* c : found) {
      EXPECT_TRUE(kinds.contains(c->kind))
          << "\"" << name << "\" in " << file << " is a " << KindName(c->kind);
    }
  }
}

// The check itself: a misspelt name, a wrong kind and an unknown family are found.
TEST(ControlNames, AMisspeltNameOrWrongKindIsFound) {
  const std::vector<Control> controls = DesignedMainWindowControls();
  EXPECT_TRUE(ControlsNamed("edtFerq", controls).empty());
  EXPECT_TRUE(ControlsNamed("CheckBoxx%d", controls).empty());
  EXPECT_FALSE(ControlsNamed("CheckBox%d", controls).empty());
  EXPECT_FALSE(ControlsNamed("edtFC", controls).empty());
  EXPECT_FALSE(ControlsNamed("grpFun", controls).empty());
  EXPECT_FALSE(PromisedKinds("cboDft").contains(ControlKind::Edit));
  EXPECT_TRUE(PromisedKinds("Open1").contains(ControlKind::MenuItem));
}

}  // namespace
}  // namespace ledsign
