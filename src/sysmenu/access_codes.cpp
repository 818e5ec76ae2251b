/*
 * Turns each access dialog's answer into a decision: only an exact match of the stored codes opens
 * the window, and anything else yields the error message.
 */
#include "sysmenu/access_codes.h"

namespace ledsign {

AccessDecision DecideAdminCode(std::string_view typed) {
  if (typed == kAdminCode)
    return {true, std::nullopt, false};
  return {false, Message{"Password Error!", "Password", Icon::Exclamation}, true};
}

AccessDecision DecideLedCommandCode(std::string_view stored) {
  if (stored == kLedCommandCode || stored == kLedCommandCodeLower)
    return {true, std::nullopt, false};
  return {false, PlainMessage("Password Error!"), false};
}

}  // namespace ledsign
