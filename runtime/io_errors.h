#pragma once

#include <string>

namespace verdalix {

enum class IoDirection { Read, Write };

// The run-time message for an errno left by opening, reading, writing or closing.
std::string ioErrorMessage(int err, IoDirection direction);

// Throws the RunError for errno.
[[noreturn]] void throwIoError(int err, IoDirection direction);

}  // namespace verdalix
