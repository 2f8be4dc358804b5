#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text_reader.h"

namespace verdalix {

// One load combination of a points file.
struct LoadPoint {
    long double N = 0.0L;  // kN, tension positive
    long double M = 0.0L;  // kN*m
    std::string label;     // empty when the line has none

    bool operator==(const LoadPoint&) const = default;
};

// One point a line, "N M [label]": two numbers in the input file's syntax separated by
// blanks or tabs, the rest of the line (trimmed) the label; or "N;M;label", where a
// decimal comma is taken too, the label is the third field (plain, or quoted with every
// '"' doubled as a spreadsheet writes it) and further fields must be empty. Empty
// lines and lines starting with '#' are skipped. A bad line throws
// RunError("Invalid input") with its line number.
std::vector<LoadPoint> parsePointsData(std::string_view bytes);
std::vector<LoadPoint> parsePointsData(TextReader& reader);

// Reads and parses the file; one that cannot be opened throws the run-time message of
// the failed open. Every RunError names the file.
std::vector<LoadPoint> readPointsFile(const std::string& fileName);

}  // namespace verdalix
