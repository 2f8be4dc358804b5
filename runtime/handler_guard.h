#pragma once

#include <functional>
#include <string>

#include "runtime/dialogs.h"

namespace verdalix {

// Runs one handler so that no exception reaches the event loop: a run-time error is
// shown in the error box (Abort ends the process), an exit request ends the process.
void runGuarded(Dialogs& dialogs, const std::function<void()>& handler);

// The error box's text for a run-time message.
std::string errorBoxText(const std::string& message);

// The message with the full stop the error box adds when it has none.
std::string withFullStop(const std::string& message);

}  // namespace verdalix
