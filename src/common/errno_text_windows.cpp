/*
 * Gives the C runtime's text for an errno value, or "error N" when strerror_s fails.
 */
#include <string.h>

#include "common/errno_text.h"

namespace ledsign {

std::string ErrnoText(int error) {
  char buffer[256] = {};
  if (::strerror_s(buffer, sizeof buffer, error) != 0)
    return "error " + std::to_string(error);
  return buffer;
}

}  // namespace ledsign
