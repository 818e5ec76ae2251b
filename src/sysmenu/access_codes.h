#pragma once
// The access codes in front of the pager message sender and the sign command window, and what an
// answer to each access dialog leads to. Window-free, so the rules are tested without dialogs.

#include <optional>
#include <string_view>

#include "common/message.h"

namespace ledsign {

inline constexpr std::string_view kAdminCode = "Mirt_Qos";
// The LED command code is taken in exactly these two spellings.
inline constexpr std::string_view kLedCommandCode = "QZ741";
inline constexpr std::string_view kLedCommandCodeLower = "qz741";

struct AccessDecision {
  bool open_window = false;        // open the window behind the code
  std::optional<Message> message;  // shown for a wrong code
  bool clear_password = false;     // the password box is emptied
};

// "OK" of the admin dialog: the exact code opens the pager message sender; anything else gives
// "Password Error!" with the caption "Password" and an exclamation icon, and empties the box.
AccessDecision DecideAdminCode(std::string_view typed);

// After "OK" of the LED command dialog, on the stored entry: either spelling opens the sign
// command window; anything else gives the plain "Password Error!". The box keeps its text.
AccessDecision DecideLedCommandCode(std::string_view stored);

}  // namespace ledsign
