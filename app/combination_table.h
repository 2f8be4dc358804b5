#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/point_check.h"

namespace verdalix {

// One row of the load combinations' table, as typed.
struct CombinationRow {
    std::string label;
    std::string N;
    std::string M;
    bool operator==(const CombinationRow&) const = default;
};

// Empty when text is a number by the spreadsheet rule ("0,85", "1.250,5"; "1.250" is
// ambiguous and refused), otherwise why not.
std::string checkCombinationNumber(std::string_view text);

// A block copied from a spreadsheet: one row a line, cells parted by tabs, as label,
// N, M, or N, M alone; empty lines are skipped, and so is a first line whose N and M
// are no numbers (a heading). A row in error throws RunError naming it: the block is
// taken whole or not at all.
std::vector<CombinationRow> pastedRows(std::string_view block);

// The rows as load combinations; the first cell in error throws RunError naming its row.
std::vector<LoadCombination> combinationsOf(const std::vector<CombinationRow>& rows);

// The rows of a points file's combinations, numbers with a decimal comma.
std::vector<CombinationRow> rowsOf(const std::vector<LoadCombination>& combinations);

// The rows as a ';' points file with CR LF, a heading first, numbers with ".".
std::string pointsFileBytes(const std::vector<CombinationRow>& rows);

}  // namespace verdalix
