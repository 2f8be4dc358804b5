#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "plot/drawing_plan.h"
#include "test_support.h"

using namespace verdalix;

namespace {

ExchangeValues referenceValues() { return parseExchangeData(test::readBytes(test::dataFile("reference.tmp"))); }

const DrawingExtents k639x479{639, 479};

LinePrimitive line(int x1, int y1, int x2, int y2, Pen pen) { return LinePrimitive{x1, y1, x2, y2, pen}; }
TextPrimitive text(int x, int y, const char* s, TextFont font) { return TextPrimitive{x, y, s, font}; }

}  // namespace

namespace verdalix {
// Found by argument-dependent lookup through the variant's alternatives.
void PrintTo(const Primitive& p, std::ostream* os)
{
    if (const auto* l = std::get_if<LinePrimitive>(&p))
        *os << "line (" << l->x1 << "," << l->y1 << ")-(" << l->x2 << "," << l->y2 << ") w" << l->pen.width
            << (l->pen.dashed ? " dashed" : "");
    else {
        const auto& t = std::get<TextPrimitive>(p);
        *os << "text (" << t.x << "," << t.y << ") '" << t.text << "' " << t.font.pointSize << "pt";
    }
}

}  // namespace verdalix

TEST(DrawingPlan, ReferenceDomainOn639By479DrawsTheHandWorkedList)
{
    // Origin (459, 227); nodes x = 459 + trunc(Nrd / 5), y = 227 - trunc(Mrd / 1).
    const Pen axis{1, colours::kBlue, false}, outline{2, colours::kRed, false}, cross{2, colours::kGreen, false},
        guide{1, colours::kWhite, true};
    const TextFont title{colours::kYellow, 20, true}, axisName{colours::kAqua, 30, true},
        guideValue{colours::kWhite, 15, true}, design{colours::kGreen, 20, true};
    const int nodes[kNodeCount][2] = {{709, 155},  {655, 86},   {381, -254}, {173, -354}, {-179, -92}, {-260, -12},
                                      {-532, 299}, {-309, 553}, {-242, 618}, {47, 808},   {256, 708},  {633, 247}};
    std::vector<Primitive> expected = {
        line(0, 227, 614, 227, axis),   line(459, 0, 459, 454, axis), line(614, 227, 589, 202, axis),
        line(614, 227, 589, 252, axis), line(459, 0, 484, 25, axis),  line(459, 0, 434, 25, axis),
    };
    for (int k = 0; k < kNodeCount; ++k) {
        const int* a = nodes[k];
        const int* b = nodes[(k + 1) % kNodeCount];
        expected.push_back(line(a[0], a[1], b[0], b[1], outline));
    }
    // Design point: (459 - 240, 227 - 250).
    const std::vector<Primitive> rest = {
        line(219, -33, 219, -13, cross),
        line(209, -23, 229, -23, cross),
        text(10, 50, "DOMINIO N [KN] - M [KN*m]", title),
        text(574, 277, "N", axisName),
        text(499, 5, "M", axisName),
        line(173, -354, 459, -354, guide),
        text(464, -369, "581", guideValue),
        line(47, 808, 459, 808, guide),
        text(464, 793, "-581", guideValue),
        line(709, 155, 709, 227, guide),
        text(709, 232, "1252", guideValue),
        line(-532, 299, -532, 227, guide),
        text(-537, 232, "-4956", guideValue),
        text(20, 354, "Nsd [KN]: ", design),
        text(225, 354, "-1200", design),
        text(20, 394, "Msd [KN*m]: ", design),
        text(225, 394, "250", design),
    };
    expected.insert(expected.end(), rest.begin(), rest.end());

    const DrawingPlan plan = planDrawing(referenceValues(), k639x479);
    EXPECT_FALSE(plan.error.has_value());
    ASSERT_EQ(plan.items.size(), 35u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(plan.items[i], expected[i]) << "element " << i + 1;
}

TEST(DrawingPlan, AZeroScaleLeavesOnlyTheAxesAndArrowHeads)
{
    ExchangeValues v = referenceValues();
    v.scaleN = 0;
    const DrawingPlan plan = planDrawing(v, k639x479);
    EXPECT_EQ(plan.items.size(), 6u);
    EXPECT_EQ(plan.error, "Division by zero");
}

// The reference values with one change; scales 5 and 1, origin (459, 227).
struct RangeCase {
    const char* name;
    void (*change)(ExchangeValues&);
    std::size_t drawn;
    std::optional<std::string> error;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class CoordinateRange : public testing::TestWithParam<RangeCase> {};

TEST_P(CoordinateRange, StopsAtTheFirstElementThatUsesACoordinateBeyond32Bits)
{
    ExchangeValues v = referenceValues();
    GetParam().change(v);
    const DrawingPlan plan = planDrawing(v, k639x479);
    EXPECT_EQ(plan.items.size(), GetParam().drawn);
    EXPECT_EQ(plan.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, CoordinateRange,
    testing::Values(
        // Only the design cross and nothing before it uses the design point: elements 19 on.
        RangeCase{"DesignPoint", [](ExchangeValues& v) { v.Nsd = 1e12L; }, 18, "Range check error"},
        // Node 7 is first used by the outline from node 6 to node 7, element 12.
        RangeCase{"Node7", [](ExchangeValues& v) { v.Nrd[6] = 1e13L; }, 11, "Range check error"},
        // 459 + 10737415940 / 5 = 2147483647, the largest 32-bit value.
        RangeCase{"Node1AtTheLargestX", [](ExchangeValues& v) { v.Nrd[0] = 10737415940.0L; }, 35, std::nullopt},
        RangeCase{"Node1OnePixelRightOfTheLargestX", [](ExchangeValues& v) { v.Nrd[0] = 10737415945.0L; }, 6,
                  "Range check error"},
        // 227 - 2147483875 = -2147483648, the smallest 32-bit value.
        RangeCase{"Node1AtTheSmallestY", [](ExchangeValues& v) { v.Mrd[0] = 2147483875.0L; }, 35, std::nullopt},
        RangeCase{"Node1OnePixelAboveTheSmallestY", [](ExchangeValues& v) { v.Mrd[0] = 2147483876.0L; }, 6,
                  "Range check error"}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(DrawingPlan, ANodeOnAnAxisGivesAGuideOfZeroLengthAndStillItsLabel)
{
    ExchangeValues v = referenceValues();
    v.Mrd[0] = 0;
    const DrawingPlan plan = planDrawing(v, k639x479);
    ASSERT_EQ(plan.items.size(), 35u);
    EXPECT_EQ(plan.items[27], Primitive(line(709, 227, 709, 227, Pen{1, colours::kWhite, true})));
    EXPECT_EQ(std::get<TextPrimitive>(plan.items[28]).text, "1252");
}

namespace {

// Checked points after a design point, which the picture does not mark again.
std::vector<PointCheck> marked(std::initializer_list<OutlinePoint> further)
{
    std::vector<PointCheck> points(1);
    for (const OutlinePoint& at : further) {
        PointCheck check;
        check.load = {"", at.N, at.M};
        points.push_back(check);
    }
    return points;
}

}  // namespace

TEST(DrawingPlan, MarkedPointsFollowTheThirtySixElementsAsNumberedMagentaCrosses)
{
    const DrawingPlan without = planDrawing(referenceValues(), k639x479);
    // (459 - 1000 / 5, 227 - 100 / 1) = (259, 127); -1002.5 / 5 = -200.5 rounds to even,
    // -200, like the design point; (459 + 100, 227 + 50) = (559, 277).
    const std::vector<PointCheck> marks = marked({{-1000.0L, 100.0L}, {-1002.5L, 100.0L}, {500.0L, -50.0L}});
    const DrawingPlan plan = planDrawing(referenceValues(), k639x479, marks);
    EXPECT_FALSE(plan.error.has_value());
    ASSERT_EQ(plan.items.size(), without.items.size() + 9);
    EXPECT_TRUE(std::equal(without.items.begin(), without.items.end(), plan.items.begin()));
    const Pen cross{2, colours::kMagenta, false};
    const TextFont number{colours::kMagenta, 12, true};
    const std::vector<Primitive> expected = {
        line(259, 117, 259, 137, cross), line(249, 127, 269, 127, cross), text(264, 132, "2", number),
        line(259, 117, 259, 137, cross), line(249, 127, 269, 127, cross), text(264, 132, "3", number),
        line(559, 267, 559, 287, cross), line(549, 277, 569, 277, cross), text(564, 282, "4", number),
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(plan.items[without.items.size() + i], expected[i]) << "mark element " << i + 1;
}

TEST(DrawingPlan, AMarkThatCannotBeMappedStopsAfterThePictureAndTheMarksBeforeIt)
{
    const std::vector<PointCheck> marks = marked({{0.0L, 0.0L}, {1e12L, 0.0L}});
    const DrawingPlan plan = planDrawing(referenceValues(), k639x479, marks);
    EXPECT_EQ(plan.items.size(), 35u + 3u);
    EXPECT_EQ(plan.error, "Range check error");
}

TEST(DrawingPlan, TheExactOutlineComesLastAsAClosedThinDashedAquaLine)
{
    const DrawingPlan without = planDrawing(referenceValues(), k639x479);
    // Origin (459, 227), scales 5 and 1: (-1000, 100) -> (259, 127), (500, 0) -> (559, 227),
    // (0, -50) -> (459, 277).
    const OutlinePoint exact[] = {{-1000.0L, 100.0L}, {500.0L, 0.0L}, {0.0L, -50.0L}};
    const std::vector<PointCheck> mark = marked({{0.0L, 0.0L}});
    const DrawingPlan plan = planDrawing(referenceValues(), k639x479, mark, exact);
    EXPECT_FALSE(plan.error.has_value());
    ASSERT_EQ(plan.items.size(), without.items.size() + 3 + 3);
    const Pen dashed{1, colours::kAqua, true};
    EXPECT_EQ(plan.items[without.items.size() + 3], Primitive(line(259, 127, 559, 227, dashed)));
    EXPECT_EQ(plan.items[without.items.size() + 4], Primitive(line(559, 227, 459, 277, dashed)));
    EXPECT_EQ(plan.items[without.items.size() + 5], Primitive(line(459, 277, 259, 127, dashed)));
}
