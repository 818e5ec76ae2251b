#include <string.h>

#include "common/errno_text.h"

namespace ledsign {

std::string ErrnoText(int error) {
  char buffer[256] = {};
  // The GNU strerror_r returns the text, which may or may not live in the buffer.
  return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace ledsign
