#pragma once
// What the timed reads may do to the window: the status text, the progress bar, a message, and
// letting the window process its pending events while they wait.

#include <string>

#include "common/message.h"

namespace ledsign {

class LinkHooks {
 public:
  virtual ~LinkHooks() = default;
  virtual void SetStatus(const std::string& text) = 0;  // status panel 1
  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual int ProgressPosition() = 0;
  virtual void ShowMessage(const Message& message) = 0;
  virtual void ProcessPendingEvents() = 0;
};

inline constexpr const char* kStatusReady = " Ready";
inline constexpr const char* kTransmitError = "Transmit Error!";

}  // namespace ledsign
