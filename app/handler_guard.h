#pragma once

#include <functional>

#include "app/dialogs.h"

namespace verdalix {

// Runs one handler so that no exception reaches the event loop: a run-time error is
// shown in the error box (Abort ends the process), an exit request ends the process.
void runGuarded(Dialogs& dialogs, const std::function<void()>& handler);

}  // namespace verdalix
