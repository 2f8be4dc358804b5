#pragma once

#include <string>
#include <string_view>

#include "analysis/section_data.h"
#include "runtime/text_reader.h"

namespace verdalix {

inline constexpr std::size_t kCsvFlagBytes = 3;

// The 17 lines of an input data file; throws RunError("Invalid input") at the first
// missing or malformed number.
SectionData parseInputData(std::string_view bytes);

// The same from a stream; nothing after line 17 is read.
SectionData parseInputData(TextReader& reader);

// Reads and parses the file named exactly as given, up to its line 17. A file that
// cannot be opened (missing, a folder, a device, no access, a name the file system
// rejects) throws UnopenableInput (app/input_open.h). A RunError names the file and,
// for a number, its line.
SectionData readInputFile(const std::string& fileName);

}  // namespace verdalix
