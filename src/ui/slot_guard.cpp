#include "ui/slot_guard.h"

#include <cstdio>
#include <exception>

namespace ledsign {

void ReportUnhandledError(Prompter* prompter, const std::string& text) {
  if (prompter != nullptr) {
    try {
      prompter->Show(PlainMessage(text));
      return;
    } catch (...) {
      // The message box itself failed: the text still goes somewhere a person can read it.
    }
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

void RunGuarded(Prompter& prompter, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    ReportUnhandledError(&prompter, error.what());
  } catch (...) {
    ReportUnhandledError(&prompter, "Unknown error");
  }
}

}  // namespace ledsign
