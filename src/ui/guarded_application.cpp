/*
 * Catches any exception escaping event delivery, so one failing handler has its text reported
 * through the prompter instead of unwinding the event loop.
 */
#include "ui/guarded_application.h"

#include <exception>

#include "ui/slot_guard.h"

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
  // Only reached after a handler threw: the event then counts as not handled.
  return false;
}

void GuardedApplication::Report(const std::string& text) {
  ReportUnhandledError(prompter_, text);
}

}  // namespace ledsign
