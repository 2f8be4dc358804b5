#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// One field of a ';'-separated file as a spreadsheet reads it: the text as it is, or,
// when it holds ';', '"' or a line end, quoted with every '"' doubled.
std::string csvField(std::string_view text);
// The same, appended to out (the schedule writes many rows into one buffer).
void appendCsvField(std::string& out, std::string_view text);

}  // namespace verdalix
