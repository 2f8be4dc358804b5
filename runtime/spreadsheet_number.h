#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// Which decimal mark a spreadsheet number was written with, if any.
enum class DecimalMark { None, Point, Comma };

// A cell of a points or schedule file read as a number, never by guessing the
// convention: a text that an Italian reading ("." groups thousands, "," is the decimal
// mark) and an English one read as different values is ambiguous, not a number.
struct SpreadsheetNumber {
    enum class Kind { Number, Ambiguous, NotANumber };
    Kind kind = Kind::NotANumber;
    long double value = 0.0L;
    DecimalMark mark = DecimalMark::None;
    // For an ambiguous text, its two readings as a user would write them: "1250", "1,25".
    std::string asInteger;
    std::string asDecimal;
};

// Reads one cell, blanks around it dropped:
// - [sign] 1 to 3 digits not starting with 0, one "." or ",", exactly 3 digits: ambiguous;
// - both marks: the last is the decimal mark, the other groups every 3 digits before it;
// - one mark repeated between 3-digit groups: a grouped integer ("1.250.000");
// - anything else: the input file's number syntax with "." or "," as the decimal mark.
SpreadsheetNumber readSpreadsheetNumber(std::string_view cell);

// The decimal marks of the numbers a file was written with, and the mark its results
// take from them: "," when some number had a decimal comma and none a decimal point.
struct DecimalMarksSeen {
    bool point = false;
    bool comma = false;

    void add(DecimalMark mark)
    {
        point = point || mark == DecimalMark::Point;
        comma = comma || mark == DecimalMark::Comma;
    }
    char resultsMark() const { return comma && !point ? ',' : '.'; }
};

// The text of a number cell (number read from cell) as a results file with decimalMark
// writes it: the marks that group thousands dropped, the decimal mark made decimalMark,
// everything else as written ("1.250,5" gives "1250.5" or "1250,5").
std::string numberTextWithMark(std::string_view cell, const SpreadsheetNumber& number, char decimalMark);

// "\"1.250\" è ambiguo (1250 o 1,25?): scrivere 1250 oppure 1,25" for an ambiguous cell.
std::string ambiguousNumberText(std::string_view cell, const SpreadsheetNumber& number);

}  // namespace verdalix
