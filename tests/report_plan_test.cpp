#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "plot/report_plan.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Every letter half the font size wide.
const MeasureText kMeasure = [](std::string_view text, const ReportFont& font) {
    return 0.5L * font.size * static_cast<long double>(codePoints(text));
};

const ReportHeading kHeading{"Verdalix 9.9", "14/11/2023"};

CalculationResults reference()
{
    SectionData section = test::referenceSection();
    section.title = "Trave \xE8 40x60";
    return calculateResults("dati.txt", analyseSection(section, {}, true));
}

std::vector<ReportText> texts(const ReportPlan& plan)
{
    std::vector<ReportText> found;
    for (const ReportItem& item : plan.items) {
        if (const auto* text = std::get_if<ReportText>(&item))
            found.push_back(*text);
    }
    return found;
}

std::vector<ReportLine> lines(const ReportPlan& plan, Rgb colour)
{
    std::vector<ReportLine> found;
    for (const ReportItem& item : plan.items) {
        if (const auto* line = std::get_if<ReportLine>(&item); line != nullptr && line->colour == colour)
            found.push_back(*line);
    }
    return found;
}

std::ptrdiff_t indexOf(const std::vector<ReportText>& all, const std::string& text)
{
    const auto found = std::find_if(all.begin(), all.end(), [&](const ReportText& t) { return t.text == text; });
    return found == all.end() ? -1 : found - all.begin();
}

bool has(const std::vector<ReportText>& all, const std::string& text) { return indexOf(all, text) >= 0; }

}  // namespace

TEST(ReportPlan, TheHeadingAndTheSectionsComeInOrder)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure));
    std::ptrdiff_t previous = -1;
    for (const char* text : {"Relazione di calcolo: dominio di interazione N-M", "Programma: Verdalix 9.9",
                             "File di input: dati.txt", "Titolo: Trave è 40x60", "Data: 14/11/2023",
                             "1. Dati della sezione", "2. Modello dei materiali e valori di progetto",
                             "3. Nodi del dominio N-M", "4. Verifiche", "5. Avvertenze", "6. Dominio N-M"}) {
        const std::ptrdiff_t index = indexOf(all, text);
        EXPECT_GT(index, previous) << text;
        previous = index;
    }
}

// The reference nodes as "Dati Dominio N-M.csv" holds them; x of node 4 is
// 0.0035 / (0.0035 + 450 / 1.15 / 200000) * 545 = 349.5817.
TEST(ReportPlan, NodeRowsHoldXNrdMrdAndTheDistanceFromTheExactDomain)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure));
    const auto row = [&all](const std::string& nrd) {
        const ReportText& cell = all.at(static_cast<std::size_t>(indexOf(all, nrd)));
        std::vector<ReportText> same;
        std::copy_if(all.begin(), all.end(), std::back_inserter(same),
                     [&](const ReportText& t) { return t.page == cell.page && t.baseline == cell.baseline; });
        std::sort(same.begin(), same.end(), [](const ReportText& a, const ReportText& b) { return a.x < b.x; });
        std::vector<std::string> words;
        for (const ReportText& t : same)
            words.push_back(t.text);
        return words;
    };
    // The last column is the node's distance outside the exact domain in per cent: nodes
    // whose stress assumptions hold lie on it.
    EXPECT_EQ(row("1252.174"), (std::vector<std::string>{"1", "0.000", "1252.174", "72.000", "0.0"}));
    EXPECT_EQ(row("-1433.918"), (std::vector<std::string>{"4", "349.582", "-1433.918", "581.534", "0.0"}));
    EXPECT_EQ(row("-4956.049"), (std::vector<std::string>{"7", "0.000", "-4956.049", "-72.000", "0.0"}));
}

TEST(ReportPlan, ThePointsCarryTheirVerdictsAndTheMaterialsTheDesignValues)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure));
    const auto somewhere = [&all](const std::string& text) {
        return std::any_of(all.begin(), all.end(),
                           [&](const ReportText& t) { return t.text.find(text) != std::string::npos; });
    };
    for (const char* text : {"Nsd/Msd", "-1200.000", "250.000", "dentro", "Nessuna avvertenza.", "= 391.304 N/mm2",
                             "= 545.000 mm", "= 0.8095", "= 0.4160", "= 0.00196"})
        EXPECT_TRUE(somewhere(text)) << text;
}

TEST(ReportPlan, ALongWarningWrapsWithinTheTextWidth)
{
    CalculationResults results = reference();
    std::string warning;
    for (int i = 0; i < 40; ++i)
        warning += "parola" + std::to_string(i) + " ";
    warning += "fine";
    results.warnings = {{WarningKind::Assumption, warning}};
    const std::vector<ReportText> all = texts(planReport(results, kHeading, kMeasure));
    const auto first = static_cast<std::size_t>(indexOf(all, "5. Avvertenze")) + 1;
    const auto last = static_cast<std::size_t>(indexOf(all, "6. Dominio N-M"));
    std::string joined;
    for (std::size_t i = first; i < last; ++i) {
        EXPECT_LE(kMeasure(all[i].text, all[i].font), kReportTextWidth) << all[i].text;
        joined += (joined.empty() ? "" : " ") + all[i].text;
    }
    EXPECT_GT(last - first, 2u);
    EXPECT_EQ(joined, "- " + warning);
}

TEST(ReportPlan, EveryItemLiesWithinThePageMargins)
{
    const ReportPlan plan = planReport(reference(), kHeading, kMeasure);
    const long double left = kReportMargin - 1e-9L, right = kReportPageWidth - kReportMargin + 1e-9L;
    for (const ReportText& t : texts(plan)) {
        EXPECT_GE(t.x, left) << t.text;
        EXPECT_LE(t.x + kMeasure(t.text, t.font), right) << t.text;
        EXPECT_GT(t.baseline, kReportMargin) << t.text;
        EXPECT_LT(t.baseline, kReportPageHeight - 20.0L) << t.text;
        EXPECT_LT(t.page, plan.pageCount) << t.text;
    }
    for (const ReportItem& item : plan.items) {
        if (const auto* l = std::get_if<ReportLine>(&item)) {
            for (long double x : {l->x1, l->x2}) {
                EXPECT_GE(x, left);
                EXPECT_LE(x, right);
            }
            for (long double y : {l->y1, l->y2}) {
                EXPECT_GE(y, kReportMargin);
                EXPECT_LE(y, kReportPageHeight - kReportMargin);
            }
        }
    }
}

// The picture spans the text width less 40 points of moment labels: 441.89 by 299.
// Node 7 (-4956.049) sets the N scale, nodes 4 and 10 (+-581.534) the M scale, so the
// visible ranges are -5310 .. 1775 kN and -646 .. 646 kN*m.
TEST(ReportPlan, TheDomainFillsThePictureAtTheWidthOfThePageWithLabelledTicks)
{
    const ReportPlan plan = planReport(reference(), kHeading, kMeasure);
    const ReportPicture& p = plan.picture;
    EXPECT_NEAR(p.left + p.width, kReportMargin + kReportTextWidth, 1e-9L);
    EXPECT_NEAR(p.width, kReportTextWidth - 40.0L, 1e-9L);
    const std::vector<ReportLine> outline = lines(plan, colours::kRed);
    ASSERT_EQ(outline.size(), 12u);
    long double minX = 1e9L, minY = 1e9L, maxY = -1e9L;
    for (const ReportLine& l : outline) {
        EXPECT_EQ(l.page, p.page);
        minX = std::min({minX, l.x1, l.x2});
        minY = std::min({minY, l.y1, l.y2});
        maxY = std::max({maxY, l.y1, l.y2});
    }
    EXPECT_NEAR(minX, p.left + 0.05L * p.width, 0.1L);
    EXPECT_NEAR(minY, p.top + 0.05L * p.height, 0.1L);
    EXPECT_NEAR(maxY, p.top + 0.95L * p.height, 0.1L);
    const std::vector<ReportText> all = texts(plan);
    for (const char* label : {"-5000", "-4000", "-3000", "-2000", "-1000", "0", "1000", "-600", "-400", "-200", "200",
                              "400", "600", "N [kN]", "M [kN*m]"})
        EXPECT_TRUE(has(all, label)) << label;
    EXPECT_FALSE(has(all, "-6000"));
    EXPECT_FALSE(has(all, "-800"));
}

TEST(ReportPlan, AnExactOutlineIsDrawnThinDashedAquaAndWidensTheFit)
{
    CalculationResults results = reference();
    results.exact.outline = {{-3000, -300}, {500, 0}, {-3000, 1400}};
    results.points.front().exactOutline = OutlineVerdict::Inside;
    results.points.front().exactUtilisation = 0.5L;
    const ReportPlan plan = planReport(results, kHeading, kMeasure);
    const std::vector<ReportLine> exact = lines(plan, colours::kAqua);
    ASSERT_EQ(exact.size(), 3u);
    for (const ReportLine& l : exact) {
        EXPECT_TRUE(l.dashed);
        EXPECT_EQ(l.width, 0.5L);
    }
    const long double top = std::min({exact[0].y1, exact[1].y1, exact[2].y1});
    EXPECT_NEAR(top, plan.picture.top + 0.05L * plan.picture.height, 0.1L);
    const std::vector<ReportText> all = texts(plan);
    EXPECT_TRUE(has(all, "esatto"));
    EXPECT_TRUE(has(all, "0.500"));
}

TEST(ReportPlan, ManyPointsFlowOverPagesWithTheTableHeadingAndNumberedFooters)
{
    CalculationResults results = reference();
    for (int i = 0; i < 80; ++i)
        results.points.push_back(checkLoad(results, {"comb. " + std::to_string(i), -10.0L * i, 2.0L * i}));
    const ReportPlan plan = planReport(results, kHeading, kMeasure);
    ASSERT_GE(plan.pageCount, 3);
    const std::vector<ReportText> all = texts(plan);
    for (int page = 1; page <= plan.pageCount; ++page)
        EXPECT_TRUE(has(all, "pagina " + std::to_string(page) + " di " + std::to_string(plan.pageCount)));
    const auto headings = std::count_if(all.begin(), all.end(), [](const ReportText& t) { return t.text == "Punto"; });
    EXPECT_GE(headings, 2);
}

namespace {

struct WrapCase {
    const char* name;
    std::string text;
    long double width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapText : public testing::TestWithParam<WrapCase> {};

}  // namespace

// 10-point letters are 5 points wide.
TEST_P(WrapText, WordsFillLinesUpToTheWidth)
{
    EXPECT_EQ(wrapText(GetParam().text, GetParam().width, ReportFont{10.0L, false}, kMeasure), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Report, WrapText,
                         testing::Values(WrapCase{"TwoWordsFillALine", "aaa bbb ccc", 35, {"aaa bbb", "ccc"}},
                                         WrapCase{"ALongWordIsCut", "abcdefghijkl", 25, {"abcde", "fghij", "kl"}},
                                         WrapCase{"LettersAreNotCutInsideTheirBytes", "èèèèèè", 15, {"èèè", "èèè"}},
                                         WrapCase{"AShortTextStaysWhole", "uno due", 1000, {"uno due"}},
                                         WrapCase{"AnEmptyTextIsOneEmptyLine", "", 100, {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportDate, TheSourceDateEpochGivesTheDayInUtcElseTodayHere)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t oneYear = 365 * 86400;
    EXPECT_EQ(reportDate("1700000000", oneYear), "14/11/2023");  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(reportDate("0", oneYear), "01/01/1970");
    for (const char* notAnEpoch : {"", "abc", "-5", "12x", " 1"})
        EXPECT_EQ(reportDate(notAnEpoch, oneYear), "01/01/1971") << notAnEpoch;
    EXPECT_EQ(reportDate(nullptr, oneYear), "01/01/1971");
}

namespace {

struct TickCase {
    long double span;
    long double step;
};

class TickStep : public testing::TestWithParam<TickCase> {};

}  // namespace

TEST_P(TickStep, IsOneTwoOrFiveTimesAPowerOfTenForAtMostEightIntervals)
{
    EXPECT_NEAR(tickStep(GetParam().span, 8), GetParam().step, 1e-12L * GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Report, TickStep,
                         testing::Values(TickCase{7085.0L, 1000}, TickCase{1292.3L, 200}, TickCase{8000, 1000},
                                         TickCase{16, 2}, TickCase{30, 5}, TickCase{0.35L, 0.05L}, TickCase{0, 1},
                                         TickCase{NAN, 1}, TickCase{INFINITY, 1}));

TEST(TickLabel, HasTheDecimalsOfTheStepAndNoSignOnZero)
{
    EXPECT_EQ(tickLabel(-5000, 1000), "-5000");
    EXPECT_EQ(tickLabel(3.0L * 0.05L, 0.05L), "0.15");
    EXPECT_EQ(tickLabel(0.2L, 0.2L), "0.2");
    EXPECT_EQ(tickLabel(-1e-17L, 0.05L), "0.00");
    EXPECT_EQ(tickLabel(-0.0L, 200), "0");
}
