#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/schedule_pipeline.h"
#include "app/schedule_row.h"
#include "runtime/run_error.h"
#include "test_support.h"

using namespace verdalix;

namespace {

using test::sourceOf;

// Beams of three rows each, a new section every third row; every 10th row fails.
std::string scheduleOf(int rows)
{
    std::string text = "title;b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd\n";
    for (int i = 0; i < rows; ++i) {
        const int beam = i / 3;
        text += "T" + std::to_string(i) + ";" + std::to_string(300 + 10 * (beam % 20)) + ";600;45;55;1200;2000;450;35;";
        text += i % 10 == 9 ? "x" : std::to_string(-100 * (i % 40));
        text += ";" + std::to_string(25 * (i % 30)) + "\n";
    }
    return text;
}

struct Captured {
    std::string text;
    std::vector<std::size_t> rowCells;
    ScheduleCounts counts;
};

Captured runPipeline(const std::string& bytes, bool cells)
{
    ScheduleReader reader(sourceOf(bytes));
    Captured captured;
    ScheduleStreams streams{reader.header(),
                            [&reader](ScheduleRecord& record) { return reader.next(record); },
                            [&captured](std::string_view text) { captured.text += text; },
                            {}};
    if (cells)
        streams.addRow = [&captured](std::span<const WorkbookCell> row) { captured.rowCells.push_back(row.size()); };
    std::ostringstream err;
    ProgressLine progress(err, false);
    captured.counts = runSchedulePipeline(streams, false, progress);
    EXPECT_EQ(err.str(), "");
    return captured;
}

}  // namespace

class SchedulePipeline : public testing::TestWithParam<int> {};

TEST_P(SchedulePipeline, WritesEveryRowInReadingOrderAsTheRowCheckerGivesIt)
{
    const int rows = GetParam();
    const std::string bytes = scheduleOf(rows);
    const Captured captured = runPipeline(bytes, true);

    ScheduleReader reader(sourceOf(bytes));
    ScheduleRowChecker checker;
    ScheduleRecord record;
    ScheduleRowResult row;
    std::string expected;
    long long failed = 0;
    while (reader.next(record)) {
        checker.check(reader.header(), record, row);
        failed += row.outcome == RowOutcome::Failed ? 1 : 0;
        appendScheduleResultsLine(expected, reader.header().names.size(), record.fields, row);
    }
    EXPECT_EQ(captured.text, expected);
    EXPECT_EQ(captured.counts.rows, rows);
    EXPECT_EQ(failed, rows / 10);
    EXPECT_EQ(captured.counts.failed, failed);
    EXPECT_EQ(captured.counts.inside + captured.counts.outside + captured.counts.notDeterminable + failed, rows);
    // 11 input columns and 29 result columns a row.
    EXPECT_EQ(captured.rowCells, std::vector<std::size_t>(static_cast<std::size_t>(rows), 40u));
}

// Around the block of 512 rows: none, one short block, exactly one, one more, many.
INSTANTIATE_TEST_SUITE_P(Rows, SchedulePipeline, testing::Values(0, 1, 511, 512, 513, 3000));

TEST(SchedulePipeline, MakesNoCellsWhenNoneAreAsked)
{
    const Captured captured = runPipeline(scheduleOf(600), false);
    EXPECT_EQ(captured.counts.rows, 600);
    EXPECT_TRUE(captured.rowCells.empty());
}

TEST(SchedulePipeline, AFailureInReadingOrWritingStopsTheRunAndIsThrown)
{
    for (const bool inReading : {true, false}) {
        ScheduleReader reader(sourceOf(scheduleOf(5000)));
        int read = 0;
        int writes = 0;
        const ScheduleStreams streams{reader.header(),
                                      [&](ScheduleRecord& record) {
                                          if (inReading && ++read == 1500)
                                              throw RunError("riga rotta", "", 1501);
                                          return reader.next(record);
                                      },
                                      [&](std::string_view) {
                                          if (!inReading && ++writes == 2)
                                              throw std::runtime_error("disco pieno");
                                      },
                                      {}};
        std::ostringstream err;
        ProgressLine progress(err, false);
        try {
            runSchedulePipeline(streams, false, progress);
            ADD_FAILURE() << "no failure thrown";
        } catch (const RunError& error) {
            EXPECT_TRUE(inReading);
            EXPECT_EQ(error.line(), 1501);
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(inReading);
            EXPECT_STREQ(error.what(), "disco pieno");
        }
    }
}

TEST(ProgressLine, CountsTheRowsOnlyAfterASecondAndAtMostEvery200Ms)
{
    using namespace std::chrono_literals;
    const ProgressLine::Clock::time_point start{};
    std::ostringstream err;
    ProgressLine line(err, true, start);
    line.update(100, start + 999ms);
    EXPECT_EQ(err.str(), "");
    line.update(2048, start + 1s);
    EXPECT_EQ(err.str(), "\rverdalix: 2048 righe");
    line.update(4096, start + 1199ms);
    EXPECT_EQ(err.str(), "\rverdalix: 2048 righe");
    line.update(4096, start + 1200ms);
    EXPECT_EQ(err.str(), "\rverdalix: 2048 righe\rverdalix: 4096 righe");
    err.str("");
    // "verdalix: 4096 righe" is 20 characters.
    line.clear();
    EXPECT_EQ(err.str(), "\r" + std::string(20, ' ') + "\r");
    err.str("");
    line.clear();
    EXPECT_EQ(err.str(), "");
}

TEST(ProgressLine, ShowsNothingWhenNotAsked)
{
    const ProgressLine::Clock::time_point start{};
    std::ostringstream err;
    ProgressLine line(err, false, start);
    line.update(100, start + std::chrono::seconds(5));
    line.clear();
    EXPECT_EQ(err.str(), "");
}
