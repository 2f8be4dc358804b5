#pragma once

#include <string>

#include "analysis/section_analysis.h"
#include "app/schedule_reader.h"
#include "output/schedule_results.h"

namespace verdalix {

// Checks rows one after another. A row that repeats the section of the row before, as
// the load combinations of one beam do, takes that section's analysis and node texts as
// they were computed: the same values, without the work.
class ScheduleRowChecker {
public:
    // exact: every row is checked against the section's exact outline too, and the
    // nodes' distances from it join the warnings. The node texts take decimalMark.
    explicit ScheduleRowChecker(bool exact = false, char decimalMark = '.') : m_exact(exact), m_decimalMark(decimalMark)
    {
    }

    // Inside: within the limits and the outline. NotDeterminable: the outline verdict is
    // "n.d." (the utilisation's "n.d." does not count). Outside otherwise. The texts of
    // row keep their room for the next row.
    void check(const ScheduleHeader& header, const ScheduleRecord& record, ScheduleRowResult& row);

private:
    bool sameSection(const SectionData& section) const;

    bool m_exact = false;
    char m_decimalMark = '.';
    bool m_valid = false;
    SectionAnalysis m_analysis;
    std::string m_nodesText;
    std::string m_warnings;
};

// One row checked on its own.
ScheduleRowResult checkScheduleRow(const ScheduleHeader& header, const ScheduleRecord& record, bool exact = false);

}  // namespace verdalix
