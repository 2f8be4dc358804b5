#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/section_data.h"

namespace verdalix {

inline constexpr std::size_t kTitleBytes = 35;
inline constexpr std::size_t kCsvFlagBytes = 3;

// The 17 lines of an input data file; throws RunError("Invalid input") at the first
// missing or malformed number.
SectionData parseInputData(std::string_view bytes);

// Reads and parses the file named exactly as given. Empty when the file cannot be
// opened (missing, a folder, no access, a name the file system rejects).
std::optional<SectionData> readInputFile(const std::string& fileName);

}  // namespace verdalix
