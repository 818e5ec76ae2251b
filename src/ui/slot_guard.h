#pragma once
// The boundary of every slot: Qt's signal dispatch is not written for exceptions passing through
// it, so an error a handler throws (a port that failed, a file that cannot be read) is caught
// where the slot starts, shown in a message box and the window goes on.

#include <QObject>
#include <concepts>
#include <functional>
#include <string>
#include <utility>

#include "common/prompter.h"

namespace ledsign {

// Shows `text` as the error of an action that failed; on standard error without a prompter or
// when showing it fails too.
void ReportUnhandledError(Prompter* prompter, const std::string& text);

// Runs `body`; what it throws is reported through `prompter` instead of leaving the call.
void RunGuarded(Prompter& prompter, const std::function<void()>& body);

// A slot for QObject::connect that runs `handler` with the signal's arguments through RunGuarded.
template <typename Handler>
auto Guarded(Prompter& prompter, Handler handler) {
  return [&prompter, handler = std::move(handler) ]<typename... Args>(
             Args && ... args) -> void requires std::invocable<const Handler&, Args...> {
    RunGuarded(prompter, [&] { std::invoke(handler, std::forward<Args>(args)...); });
  };
}

}  // namespace ledsign
