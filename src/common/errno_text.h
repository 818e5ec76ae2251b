#pragma once
// The system's text for an errno value, safe to call from any thread.

#include <string>

namespace ledsign {

std::string ErrnoText(int error);

}  // namespace ledsign
