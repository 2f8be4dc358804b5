#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <span>
#include <string_view>

#include "app/schedule_reader.h"
#include "app/schedule_row.h"
#include "output/schedule_results.h"
#include "output/schedule_workbook.h"

namespace verdalix {

// Rows go through a run in blocks of this many: big enough that handing one on costs
// little beside its rows, few enough that memory stays small whatever the file's length.
inline constexpr std::size_t kScheduleBlockRows = 512;

struct ScheduleCounts {
    long long rows = 0;
    long long inside = 0;
    long long outside = 0;
    long long notDeterminable = 0;
    long long failed = 0;

    void add(RowOutcome outcome);
    void add(const ScheduleCounts& other);
};

// The line that counts the rows written, on a terminal, once the run has lasted a second;
// it changes at most every 200 ms.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    ProgressLine(std::ostream& err, bool enabled, Clock::time_point start = Clock::now())
        : m_err(err), m_enabled(enabled), m_start(start)
    {
    }

    void update(long long rows, Clock::time_point now = Clock::now());
    // Blanks the line, if one was shown.
    void clear();

private:
    std::ostream& m_err;
    bool m_enabled;
    Clock::time_point m_start;
    Clock::time_point m_shown{};
    std::size_t m_width = 0;
};

// Where the rows of a run come from and where their results go. The functions may throw.
struct ScheduleStreams {
    const ScheduleHeader& header;
    std::function<bool(ScheduleRecord&)> next;                  // the next record, false at the end
    std::function<void(std::string_view)> writeText;            // results lines, in reading order
    std::function<void(std::span<const WorkbookCell>)> addRow;  // each row's cells in order; empty: none made
    char decimalMark = '.';                                     // of every number in the results lines
};

// Checks every record of streams: this thread reads blocks, two threads check them with
// a ScheduleRowChecker each and make their results lines (and cells), and one more
// hands the blocks on in reading order. Fewer rows go in a block when they are wide, and
// reading waits while many bytes are in flight. The first failure anywhere stops every
// thread, calls onFailure (to wake a reader waiting on a pipe, say) and is thrown here
// once they have ended. Counts the rows that were written.
// rules: of the rows, as ScheduleRowChecker takes them.
ScheduleCounts runSchedulePipeline(const ScheduleStreams& streams, bool exact, ProgressLine& progress,
                                   const std::function<void()>& onFailure = {}, const ScheduleRules& rules = {});

}  // namespace verdalix
