#include "link/port_enumerator.h"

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

}  // namespace ledsign
