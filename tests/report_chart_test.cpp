#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "reference_section.h"
#include "report/report_chart.h"
#include "report_support.h"

using namespace verdalix;
using namespace verdalix::test;

namespace {

CalculationResults reference()
{
    return calculateResults("dati.txt", analyseSection(test::referenceSection(), {}, true));
}

struct Chart {
    std::vector<ReportItem> items;
    ReportPicture picture;
};

// The chart alone, from the top of the first page.
Chart chart(const CalculationResults& results)
{
    Chart drawn;
    PageLayout layout(drawn.items, kMeasure);
    drawn.picture = drawChart(layout, results);
    return drawn;
}

}  // namespace

// The picture spans the text width less 40 points of moment labels: 441.89 by 299.
// Node 7 (-4956.049) sets the N scale, nodes 4 and 10 (+-581.534) the M scale, so the
// visible ranges are -5310 .. 1775 kN and -646 .. 646 kN*m.
TEST(ReportChart, TheDomainFillsThePictureAtTheWidthOfThePageWithLabelledTicks)
{
    const Chart drawn = chart(reference());
    const ReportPicture& p = drawn.picture;
    EXPECT_NEAR(p.left + p.width, kReportMargin + kReportTextWidth, 1e-9L);
    EXPECT_NEAR(p.width, kReportTextWidth - 40.0L, 1e-9L);
    const std::vector<ReportLine> outline = lines(drawn.items, colours::kRed);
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
    const std::vector<ReportText> all = texts(drawn.items);
    for (const char* label : {"-5000", "-4000", "-3000", "-2000", "-1000", "0", "1000", "-600", "-400", "-200", "200",
                              "400", "600", "N [kN]", "M [kN·m]"})
        EXPECT_TRUE(has(all, label)) << label;
    EXPECT_FALSE(has(all, "-6000"));
    EXPECT_FALSE(has(all, "-800"));
}

// Grey levels by the usual weights (0.299 R + 0.587 G + 0.114 B): what a black and
// white print keeps of a colour.
long double greyOf(Rgb c) { return 0.299L * c.red + 0.587L * c.green + 0.114L * c.blue; }

// The exact outline is the only dashed line; it stays dark in grey, and the grid (the
// thinnest lines) is lighter than either outline.
TEST(ReportChart, TheExactOutlineIsDashedAndDarkTheGridLighterThanBothOutlinesAndItWidensTheFit)
{
    CalculationResults results = reference();
    results.exact.outline = {{-3000, -300}, {500, 0}, {-3000, 1400}};
    const Chart drawn = chart(results);
    std::vector<ReportLine> exact, grid;
    for (const ReportItem& item : drawn.items) {
        if (const auto* l = std::get_if<ReportLine>(&item)) {
            if (l->dashed)
                exact.push_back(*l);
            else if (l->width < 0.3L)
                grid.push_back(*l);
        }
    }
    ASSERT_EQ(exact.size(), 3u);
    ASSERT_FALSE(grid.empty());
    const long double twelveNodeGrey = greyOf(lines(drawn.items, colours::kRed).front().colour);
    for (const ReportLine& l : exact) {
        EXPECT_GE(l.width, 0.75L);
        EXPECT_LT(greyOf(l.colour), 128.0L);
    }
    for (const ReportLine& l : grid) {
        EXPECT_GT(greyOf(l.colour), greyOf(exact.front().colour) + 60.0L);
        EXPECT_GT(greyOf(l.colour), twelveNodeGrey + 60.0L);
    }
    const long double top = std::min({exact[0].y1, exact[1].y1, exact[2].y1});
    EXPECT_NEAR(top, drawn.picture.top + 0.05L * drawn.picture.height, 0.1L);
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

// (1000, 0) lies on the N axis, just outside the side between nodes 12 and 1: its
// label must cross neither.
TEST(ReportChart, ALabelKeepsOffTheAxesAndTheOutlines)
{
    CalculationResults results = reference();
    results.points.push_back(checkLoad(results, {"SLU 3", 1000.0L, 0.0L}));
    const Chart drawn = chart(results);
    std::vector<ReportLine> strokes;
    for (const ReportItem& item : drawn.items) {
        // The frame, the axes and the outlines; not the grid, ticks or marks.
        if (const auto* l = std::get_if<ReportLine>(&item);
            l != nullptr && l->width >= 0.5L && std::hypot(l->x2 - l->x1, l->y2 - l->y1) > 12.0L)
            strokes.push_back(*l);
    }
    const std::vector<ReportText> all = texts(drawn.items);
    const auto label = std::find_if(all.begin(), all.end(), [](const ReportText& t) { return t.text == "SLU 3"; });
    ASSERT_NE(label, all.end());
    const long double left = label->x, right = left + kMeasure(label->text, label->font);
    const long double top = label->baseline - ascent(label->font), bottom = label->baseline + 0.25L * label->font.size;
    // Sampled along each stroke, every 0.25 points.
    for (const ReportLine& l : strokes) {
        const long double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        for (long double s = 0; s <= length; s += 0.25L) {
            const long double x = l.x1 + (l.x2 - l.x1) * s / length, y = l.y1 + (l.y2 - l.y1) * s / length;
            ASSERT_FALSE(x > left && x < right && y > top && y < bottom) << x << " " << y;
        }
    }
}
