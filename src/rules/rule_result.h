#pragma once
// What an editing rule asks of the window after it ran: a message to show, whether the focus goes
// back into the control that was being left, and which part of the window shows the image again.

#include <optional>

#include "common/message.h"

namespace ledsign {

enum class Redisplay {
  None,
  Field,         // the control being edited shows its stored value again
  Frequency,     // the frequency read-outs and edtFreq (RefreshFrequency)
  CapcodeGroup,  // the six capcodes, their "ON" boxes, the message types and "Test Mode"
  SwitchTimes,   // the six "Switch TM:" boxes
  Features,      // the serial output and output features (RefreshFeatures)
};

struct RuleResult {
  std::optional<Message> message;
  bool focus_back = false;
  Redisplay redisplay = Redisplay::None;

  static RuleResult Done(Redisplay redisplay = Redisplay::None) { return {{}, false, redisplay}; }
  static RuleResult Rejected(Message message, bool focus_back,
                             Redisplay redisplay = Redisplay::None) {
    return {std::move(message), focus_back, redisplay};
  }
  bool rejected() const { return message.has_value(); }
};

// What a key filter makes of one typed character.
struct KeyVerdict {
  std::optional<char> keep;        // the character that reaches the box, if any
  bool to_input_sink = false;      // Enter: the focus moves to edtNull
  std::optional<Message> message;  // shown when the key is refused with a word to the user

  static KeyVerdict Keep(char ch) { return {ch, false, {}}; }
  static KeyVerdict Discard(std::optional<Message> message = {}) {
    return {{}, false, std::move(message)};
  }
  static KeyVerdict Sink() { return {{}, true, {}}; }
};

}  // namespace ledsign
