#pragma once
// The main window's state as text: one line per control for people, or JSON for scripts.

#include <string>

#include "form/main_form.h"

namespace ledsign::cli {

std::string FormAsText(const MainForm& form);
std::string FormAsJson(const MainForm& form);

// A JSON string literal; bytes above 0x7F are taken as Latin-1 characters.
std::string JsonString(const std::string& text);

}  // namespace ledsign::cli
