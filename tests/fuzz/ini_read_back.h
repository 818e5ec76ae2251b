#pragma once
// What a value written into an INI file reads back as: line breaks are written as blanks (a line
// break would end the entry), and a read stops at the value limit.

#include <string>
#include <string_view>

#include "signcmd/ini_profile.h"

namespace ledsign::fuzz {

inline std::string ReadBack(std::string_view value) {
  std::string text(value.substr(0, kMaxProfileValue));
  for (char& ch : text) {
    if (ch == '\r' || ch == '\n')
      ch = ' ';
  }
  return text;
}

}  // namespace ledsign::fuzz
