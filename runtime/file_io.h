#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verdalix {

struct FileContents {
    std::optional<std::string> bytes;  // empty when the file could not be opened
    int openError = 0;                 // errno of the failed open
};

// Reads a whole file. A folder counts as a file that cannot be opened (EISDIR).
// Read and close failures throw RunError with the run-time message.
FileContents readWholeFile(const std::string& path);

// Creates or truncates path and writes bytes. Creation, every write and the close
// are checked; the first failure throws RunError ("Access denied", "Disk Full", ...).
void writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace verdalix
