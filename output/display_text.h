#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// Bytes from an input file as UTF-8 text for a workbook or a report: every valid UTF-8
// sequence stays as it is and every other byte is read as Windows-1252, so a title
// saved in either encoding shows right, and one cut inside a letter at byte 35 loses
// only that letter. The five bytes Windows-1252 leaves unassigned become U+0081 etc.
std::string displayText(std::string_view bytes);

}  // namespace verdalix
