#pragma once

#include <string>

#include "runtime/file_io.h"
#include "runtime/run_error.h"

namespace verdalix {

namespace texts {
inline constexpr const char* kFileMissing = "Il file indicato non esiste, controllare e riprovare.";
}  // namespace texts

// An input of batch or schedule (input file, points, schedule) that did not open, named.
class UnopenableInput : public RunError {
public:
    using RunError::RunError;
};

// Throws UnopenableInput for a file that did not open: kFileMissing followed by
// " (è una cartella)" or " (è un dispositivo)" where the name leads to one, otherwise
// the reader's own message.
[[noreturn]] void throwUnopenable(const FileReader& file, const std::string& fileName, const std::string& otherwise);

}  // namespace verdalix
