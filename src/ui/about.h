#pragma once
// The About box's message: the program, its version and commit, the build and the licence.

#include "common/message.h"

namespace ledsign {

inline constexpr const char* kAboutCaption = "About LED Sign";
// The repository states no licence of its own.
inline constexpr const char* kLicence = "All rights reserved.";

Message AboutMessage();

}  // namespace ledsign
