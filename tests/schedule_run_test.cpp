#include <gtest/gtest.h>

#include "app/schedule_run.h"

using namespace verdalix;

struct SummaryCase {
    ScheduleCounts counts;
    const char* text;
    int status;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.text; }

class ScheduleSummaryLine : public testing::TestWithParam<SummaryCase> {};

TEST_P(ScheduleSummaryLine, CountsTheRowsAndGivesTheStatus)
{
    EXPECT_EQ(scheduleSummary(GetParam().counts), GetParam().text);
    EXPECT_EQ(scheduleStatus(GetParam().counts), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ScheduleSummaryLine,
    testing::Values(SummaryCase{{1204, 1188, 12, 2, 2}, "1204 righe: 1188 dentro, 12 fuori, 2 n.d., 2 errori", 2},
                    SummaryCase{{1, 1, 0, 0, 0}, "1 riga: 1 dentro, 0 fuori, 0 n.d., 0 errori", 0},
                    SummaryCase{{3, 2, 1, 0, 0}, "3 righe: 2 dentro, 1 fuori, 0 n.d., 0 errori", 1},
                    SummaryCase{{3, 2, 0, 1, 0}, "3 righe: 2 dentro, 0 fuori, 1 n.d., 0 errori", 1},
                    SummaryCase{{2, 1, 0, 0, 1}, "2 righe: 1 dentro, 0 fuori, 0 n.d., 1 errore", 2},
                    SummaryCase{{0, 0, 0, 0, 0}, "0 righe: 0 dentro, 0 fuori, 0 n.d., 0 errori", 0}));
