#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// Bytes from an input file as UTF-8 text for a workbook or a report: every valid UTF-8
// sequence stays as it is and every other byte is read as Windows-1252, so a title
// saved in either encoding shows right. The five bytes Windows-1252 leaves unassigned
// become U+0081 etc.
std::string windows1252Text(std::string_view bytes);

// A title as windows1252Text shows it, less the incomplete UTF-8 sequence that cutting it
// at kTitleBytes inside a letter leaves at its end. A shorter title ending in such a
// byte is Windows-1252 ("citt\xE0"), kept whole.
std::string windows1252Title(std::string_view bytes);

}  // namespace verdalix
