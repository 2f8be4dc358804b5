#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/outline_check.h"
#include "analysis/point_check.h"
#include "analysis/section_analysis.h"
#include "app/command_line.h"
#include "app/schedule_reader.h"
#include "output/schedule_workbook.h"

namespace verdalix {

enum class RowOutcome { Inside, Outside, NotDeterminable, Failed };

// The check of one schedule row: the check of its design point, the 12 nodes and the
// warnings; or, for a row that cannot be read or computed, only its error.
struct ScheduleRowResult {
    RowOutcome outcome = RowOutcome::Failed;
    PointCheck check;                              // without a label; not for a failed row
    bool exactChecked = false;                     // the run checks the exact outline too: two more columns
    std::array<OutlinePoint, kNodeCount> nodes{};  // Nrd, Mrd of nodes 1..12
    std::string nodesText;                         // ";N1;M1;...;N12;M12" of the results file
    std::string warnings;                          // joined with " | "
    std::string error;                             // Failed only
};

// Checks rows one after another. A row that repeats the section of the row before, as
// the load combinations of one beam do, takes that section's analysis and node texts as
// they were computed: the same values, without the work.
class ScheduleRowChecker {
public:
    // exact: every row is checked against the section's exact outline too, and the
    // nodes' distances from it join the warnings.
    explicit ScheduleRowChecker(bool exact = false) : m_exact(exact) {}

    // Inside: within the limits and the outline. NotDeterminable: the outline verdict is
    // "n.d." (the utilisation's "n.d." does not count). Outside otherwise. The texts of
    // row keep their room for the next row.
    void check(const ScheduleHeader& header, const ScheduleRecord& record, ScheduleRowResult& row);

private:
    bool sameSection(const SectionData& section) const;

    bool m_exact = false;
    bool m_valid = false;
    SectionAnalysis m_analysis;
    std::string m_nodesText;
    std::string m_warnings;
};

// One row checked on its own.
ScheduleRowResult checkScheduleRow(const ScheduleHeader& header, const ScheduleRecord& record, bool exact = false);

// The nodes as the results file writes them: ";N1;M1;...;N12;M12", in the number field's
// three-decimal texts without padding.
void appendScheduleNodes(std::string& out, const std::array<OutlinePoint, kNodeCount>& nodes);

// printf's "%.10Lg" of a utilisation, in the C locale whatever the user's.
void appendUtilisationText(std::string& out, long double value);

// The results file's header line: the input's column names, then
// LIMITI;CONTORNO;UTILIZZO;N1;M1;...;N12;M12;AVVISI;ERRORE, and LF; with exact,
// CONTORNO ESATTO;UTILIZZO ESATTO follow UTILIZZO.
std::string scheduleResultsHeader(const ScheduleHeader& header, bool exact = false);

// The names of the columns after the input's own.
std::vector<std::string> scheduleResultColumns(bool exact = false);

// One line of the results file: the record's fields as read (as many as the header has),
// then the result cells (empty for a failed row but ERRORE), and LF. The utilisation is
// written as printf's "%.10Lg" in the C locale, the nodes as row.nodesText holds them.
void appendScheduleResultsLine(std::string& out, const ScheduleHeader& header, const ScheduleRecord& record,
                               const ScheduleRowResult& row);

// The same row as workbook cells, pointing into record and row: the known numeric
// columns that read as finite numbers, the utilisation and the nodes typed as numbers.
void scheduleWorkbookCells(const ScheduleHeader& header, const ScheduleRecord& record, const ScheduleRowResult& row,
                           std::vector<WorkbookCell>& cells);

struct ScheduleCounts {
    long long rows = 0;
    long long inside = 0;
    long long outside = 0;
    long long notDeterminable = 0;
    long long failed = 0;

    void add(RowOutcome outcome);
    void add(const ScheduleCounts& other);
};

// "1204 righe: 1188 dentro, 12 fuori, 2 n.d., 2 errori".
std::string scheduleSummary(const ScheduleCounts& counts);

// 0 every row inside, 1 any row outside or n.d., 2 any failed row.
int scheduleStatus(const ScheduleCounts& counts);

// Checks every row of options.inputFile, writes the results file (and the workbook when
// asked for) and the summary line to err. A failure of the run (a file that cannot be
// read or written, a missing column, an unclosed quote) goes to err as
// "verdalix: FILE:LINE: message." and gives status 2. With progress, a line on err
// counts the rows while a run lasts longer than a second.
int runSchedule(const ScheduleOptions& options, std::ostream& err, bool progress);

}  // namespace verdalix
