#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "analysis/section_analysis.h"
#include "app/input_file.h"
#include "app/schedule_run.h"
#include "reference_section.h"
#include "test_support.h"

using namespace verdalix;

namespace {

ScheduleReader::Source sourceOf(std::string bytes)
{
    return [bytes = std::move(bytes), at = std::size_t{0}](char* dest, std::size_t capacity) mutable {
        const std::size_t n = std::min(capacity, bytes.size() - at);
        std::memcpy(dest, bytes.data() + at, n);
        at += n;
        return n;
    };
}

// The reference section as a schedule: its input lines 2 to 16 as the cells of one row,
// under the names of the columns, with Nsd and Msd replaced where asked.
std::string referenceSchedule(const std::string& nsd = "", const std::string& msd = "", const std::string& h = "")
{
    const char* names[] = {"b",   "H",   "c1",     "c2",     "As1",    "As2",    "fyk",    "Rck",
                           "Nsd", "Msd", "scaleN", "scaleM", "eps_cu", "eps_su", "alpha_c"};
    std::string header = "title";
    std::string row = test::kReferenceTitle;
    for (std::size_t i = 0; i < test::kReferenceNumbers.size(); ++i) {
        std::string cell = test::kReferenceNumbers[i].line;
        const std::string name = names[i];
        if (name == "Nsd" && !nsd.empty())
            cell = nsd;
        if (name == "Msd" && !msd.empty())
            cell = msd;
        if (name == "H" && !h.empty())
            cell = h;
        header += ";" + name;
        row += ";" + cell;
    }
    return header + "\n" + row + "\n";
}

ScheduleRowResult checkOnlyRow(const std::string& bytes, ScheduleRecord* kept = nullptr,
                               ScheduleHeader* keptHeader = nullptr)
{
    ScheduleReader reader(sourceOf(bytes));
    ScheduleRecord record;
    EXPECT_TRUE(reader.next(record));
    if (kept != nullptr)
        *kept = record;
    if (keptHeader != nullptr)
        *keptHeader = reader.header();
    return checkScheduleRow(reader.header(), record);
}

}  // namespace

TEST(ScheduleRow, GivesTheNodesAndVerdictOfTheSameSectionAsAnInputFile)
{
    const SectionAnalysis analysis = analyseSection(parseInputData(test::inputFileText()));
    const DomainTable& table = analysis.domain.table;
    const PointCheck& check = analysis.points.front();
    std::string warnings;
    for (const Warning& warning : analysis.warnings)
        warnings += (warnings.empty() ? "" : " | ") + warning.text;

    const ScheduleRowResult row = checkOnlyRow(referenceSchedule());
    ASSERT_EQ(row.outcome, RowOutcome::Inside) << row.error;
    for (int k = 1; k <= kNodeCount; ++k) {
        EXPECT_EQ(row.nodes[static_cast<std::size_t>(k - 1)].N, table.node(k).Nrd) << "node " << k;
        EXPECT_EQ(row.nodes[static_cast<std::size_t>(k - 1)].M, table.node(k).Mrd) << "node " << k;
    }
    EXPECT_EQ(row.check.withinLimits, check.withinLimits);
    EXPECT_EQ(row.check.outline, check.outline);
    EXPECT_EQ(row.check.utilisation, check.utilisation);
    EXPECT_EQ(row.warnings, warnings);
}

struct OutcomeCase {
    const char* name;
    const char* nsd;
    const char* msd;
    const char* h;
    RowOutcome outcome;
    const char* error;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class RowVerdict : public testing::TestWithParam<OutcomeCase> {};

TEST_P(RowVerdict, CountsInsideOnlyWithinTheLimitsAndTheOutline)
{
    const OutcomeCase& c = GetParam();
    const ScheduleRowResult row = checkOnlyRow(referenceSchedule(c.nsd, c.msd, c.h));
    EXPECT_EQ(row.outcome, c.outcome);
    EXPECT_EQ(row.error, c.error);
}

// The reference domain: Nrd from -4956.049 (node 7) to 1252.174 (node 1), Mrd from
// -581.534 (node 10) to 581.534 (node 4); at N = -4500 the outline's upper edge, from
// node 6 (-3596.274, 239.476) to node 7 (-4956.049, -72.000), is at M = 32.5.
INSTANTIATE_TEST_SUITE_P(
    Reference, RowVerdict,
    testing::Values(OutcomeCase{"InsideBoth", "-1200", "250", "", RowOutcome::Inside, ""},
                    OutcomeCase{"OutsideTheMomentLimit", "-1200", "600", "", RowOutcome::Outside, ""},
                    OutcomeCase{"WithinTheLimitsOutsideTheOutline", "-4500", "500", "", RowOutcome::Outside, ""},
                    OutcomeCase{"NotANumberIsNotDeterminable", "nan", "250", "", RowOutcome::NotDeterminable, ""},
                    OutcomeCase{"ArithmeticErrorFailsTheRow", "-1200", "250", "55", RowOutcome::Failed,
                                "Division by zero"},
                    OutcomeCase{"UnreadableCellFailsTheRow", "-1200", "2S0", "", RowOutcome::Failed,
                                "riga 2, colonna K (Msd): \"2S0\" non è un numero"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

namespace {

// The 29 column names after the input's own.
std::string resultColumns()
{
    std::string columns = "LIMITI;CONTORNO;UTILIZZO";
    for (int k = 1; k <= 12; ++k)
        columns += ";N" + std::to_string(k) + ";M" + std::to_string(k);
    return columns + ";AVVISI;ERRORE";
}

}  // namespace

TEST(ScheduleResults, LinesCarryTheFieldsAsReadQuotedAgainWhereNeeded)
{
    ScheduleRecord record;
    ScheduleHeader header;
    checkOnlyRow("mark;\"no;te\";" + std::string("b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd") +
                     "\n\"a\"\"b\";\"x;y\";1;2,5;3;4;5;6;7;8;9;\"10\r\n\"\n",
                 &record, &header);
    EXPECT_EQ(scheduleResultsHeader(header),
              "mark;\"no;te\";b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd;" + resultColumns() + "\n");

    ScheduleRowResult row;
    row.outcome = RowOutcome::Inside;
    row.check.withinLimits = true;
    row.check.outline = OutlineVerdict::Inside;
    row.check.utilisation = 0.5L;
    // Ties of the number field go away from zero: 0.0625 -> 0.063, -0.3125 -> -0.313.
    for (std::size_t k = 0; k < row.nodes.size(); ++k)
        row.nodes[k] = {k == 0 ? 0.0625L : 1000.0L * static_cast<long double>(k), k == 0 ? -0.3125L : -0.0004L};
    appendScheduleNodes(row.nodesText, row.nodes);
    row.warnings = "uno | due; tre";
    std::string line;
    appendScheduleResultsLine(line, header, record, row);
    std::string nodes = "0.063;-0.313";
    for (int k = 1; k < 12; ++k)
        nodes += ";" + std::to_string(1000 * k) + ".000;-0.000";
    EXPECT_EQ(line, "\"a\"\"b\";\"x;y\";1;2,5;3;4;5;6;7;8;9;\"10\r\n\";dentro;dentro;0.5;" + nodes +
                        ";\"uno | due; tre\";\n");

    ScheduleRowResult failed;
    failed.error = "riga 2, colonna b: Invalid input";
    line.clear();
    appendScheduleResultsLine(line, header, record, failed);
    EXPECT_EQ(line, "\"a\"\"b\";\"x;y\";1;2,5;3;4;5;6;7;8;9;\"10\r\n\";" + std::string(28, ';') +
                        "riga 2, colonna b: Invalid input\n");
}

TEST(ScheduleResults, AShortRecordGetsEmptyCellsUpToTheHeader)
{
    ScheduleRecord record;
    ScheduleHeader header;
    const ScheduleRowResult row = checkOnlyRow("x;y;b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd\nonly\n", &record, &header);
    std::string line;
    appendScheduleResultsLine(line, header, record, row);
    EXPECT_EQ(line, "only;;;;;;;;;;;;" + std::string(28, ';') + "riga 2: 1 campo, l'intestazione ne ha 12\n");
}

TEST(ScheduleRowChecker, RowsRepeatingASectionGiveWhatEachGivesOnItsOwn)
{
    // Three combinations of one section, another section, the first with c2 = 0 and then
    // -0, the first again and with only alpha_c changed (above 1: a warning), one that
    // fails, and the one before it again.
    ScheduleReader reader(
        sourceOf("b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd;alpha_c\n"
                 "400;600;45;55;1200;2000;450;35;-1200;250;0.85\n"
                 "400;600;45;55;1200;2000;450;35;-4500;500;0.85\n"
                 "400;600;45;55;1200;2000;450;35;nan;0;0.85\n"
                 "300;500;40;40;800;800;450;30;-1200;250;0.85\n"
                 "400;600;45;0;1200;2000;450;35;0;0;0.85\n"
                 "400;600;45;-0;1200;2000;450;35;0;0;0.85\n"
                 "400;600;45;55;1200;2000;450;35;0;0;0.85\n"
                 "400;600;45;55;1200;2000;450;35;0;0;1.2\n"
                 "400;55;45;55;1200;2000;450;35;0;0;1.2\n"
                 "400;600;45;55;1200;2000;450;35;0;0;1.2\n"));
    ScheduleRowChecker checker;
    ScheduleRecord record;
    ScheduleRowResult row;
    int rows = 0;
    while (reader.next(record)) {
        ++rows;
        checker.check(reader.header(), record, row);
        std::string reused;
        appendScheduleResultsLine(reused, reader.header(), record, row);
        std::string alone;
        appendScheduleResultsLine(alone, reader.header(), record, checkScheduleRow(reader.header(), record));
        EXPECT_EQ(reused, alone) << "line " << record.line;
    }
    EXPECT_EQ(rows, 10);
}

struct UtilisationCase {
    long double value;
    const char* text;
};

void PrintTo(const UtilisationCase& c, std::ostream* os) { *os << c.text; }

class UtilisationText : public testing::TestWithParam<UtilisationCase> {};

TEST_P(UtilisationText, IsPrintfsTenSignificantDigits)
{
    std::string text;
    appendUtilisationText(text, GetParam().value);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, UtilisationText,
    testing::Values(UtilisationCase{0.0L, "0"}, UtilisationCase{0.5L, "0.5"}, UtilisationCase{1.0L, "1"},
                    UtilisationCase{2.0L / 3.0L, "0.6666666667"}, UtilisationCase{0.0001L, "0.0001"},
                    UtilisationCase{0.00001L, "1e-05"}, UtilisationCase{1234567890.5L, "1234567890"},
                    UtilisationCase{1234567891.5L, "1234567892"}, UtilisationCase{9999999999.5L, "1e+10"},
                    UtilisationCase{12345678901.0L, "1.23456789e+10"}, UtilisationCase{99.999999999L, "100"},
                    UtilisationCase{std::numeric_limits<long double>::infinity(), "inf"}));

TEST(UtilisationText, AgreesWithPrintfOverManyMagnitudes)
{
    std::uint64_t state = 2463534242u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        // Mantissas of every length, exponents from 1e-7 to 1e12; some just below a
        // power of ten, where the rounding carries into a new digit.
        long double value = std::ldexp(static_cast<long double>(next()), static_cast<int>(next() % 87) - 87);
        if (i % 7 == 0)
            value = std::pow(10.0L, static_cast<long double>(static_cast<int>(next() % 19) - 7)) *
                    (1.0L - static_cast<long double>(next() % 1000) * 1e-12L);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.10Lg", value);
        std::string text;
        appendUtilisationText(text, value);
        if (text != expected && ++differences <= 5)
            ADD_FAILURE() << expected << " written as " << text;
    }
    EXPECT_EQ(differences, 0);
}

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
