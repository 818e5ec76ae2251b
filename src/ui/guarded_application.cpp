#include "ui/guarded_application.h"

#include <cstdio>
#include <exception>

namespace ledsign {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("Unknown error");
  }
  return false;
}

void GuardedApplication::Report(const std::string& text) {
  if (prompter_ == nullptr) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  try {
    prompter_->Show(PlainMessage(text));
  } catch (...) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace ledsign
