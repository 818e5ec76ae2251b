/*
 * Extracts a port name from a Windows friendly name, and orders port names so that their trailing
 * digits compare by value.
 */
#include "link/port_enumerator.h"

#include <tuple>

namespace ledsign {

std::optional<std::string> ComPortFromFriendlyName(std::string_view friendly_name) {
  const std::size_t com = friendly_name.find("COM");
  if (com == std::string_view::npos)
    return std::nullopt;
  const std::size_t close = friendly_name.find(')', com);
  if (close == std::string_view::npos)
    return std::string();
  return std::string(friendly_name.substr(com, close - com));
}

bool NaturalLess(const std::string& a, const std::string& b) {
  const auto split = [](const std::string& s) {
    std::size_t digits = s.size();
    while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9')
      --digits;
    const std::string number = s.substr(digits);
    // "COM9" splits into ("COM",1,"9") and "COM10" into ("COM",2,"10"), so the shorter number
    // sorts first.
    return std::make_tuple(s.substr(0, digits), number.size(), number);
  };
  return split(a) < split(b);
}

}  // namespace ledsign
