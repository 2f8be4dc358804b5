#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/domain.h"
#include "plot/fitted_mapping.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

struct FitCase {
    const char* name;
    DrawingExtents extents;
    std::vector<OutlinePoint> outline;
    std::vector<OutlinePoint> points;
    std::vector<OutlinePoint> extra;
    PlotScales scales;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittedScales : public testing::TestWithParam<FitCase> {};

// 639 x 479: extents 614 x 454, origin (459, 227); 5 % margins of 30.7 and 22.7 pixels
// leave 124.3 pixels right of the origin, 428.3 left, 204.3 above and 204.3 below.
constexpr DrawingExtents kScreen{639, 479};
// 225 x 225: extents 200 x 200, origin (150, 100): 40 right, 140 left, 90 up and down.
constexpr DrawingExtents kSquare{225, 225};

}  // namespace

TEST_P(FittedScales, EachScaleIsTheLargestThatAValueAsksForOnItsSide)
{
    const FitCase& c = GetParam();
    const PlotScales s = fittedScales(plotFrame(c.extents), c.outline, c.points, c.extra);
    EXPECT_NEAR(s.scaleN, c.scales.scaleN, 1e-15L * c.scales.scaleN);
    EXPECT_NEAR(s.scaleM, c.scales.scaleM, 1e-15L * c.scales.scaleM);
}

INSTANTIATE_TEST_SUITE_P(
    Fit, FittedScales,
    testing::Values(
        FitCase{
            "CompressionAndNegativeMomentsDecide", kScreen, {{124.3L, 204.3L}, {-1713.2L, -612.9L}}, {}, {}, {4, 3}},
        FitCase{"TensionAndPositiveMomentsDecide", kScreen, {{621.5L, 408.6L}, {-428.3L, -204.3L}}, {}, {}, {5, 2}},
        FitCase{"APointOutsideTheOutlineWidensTheFit",
                kScreen,
                {{124.3L, 204.3L}, {-428.3L, -204.3L}},
                {{-2141.5L, 0}},
                {},
                {5, 1}},
        FitCase{"TheExtraOutlineWidensTheFit", kScreen, {{124.3L, 204.3L}}, {}, {{0, 1021.5L}}, {1, 5}},
        FitCase{"NothingOffTheOriginKeepsScaleOne", kScreen, {{0, 0}, {0, 0}}, {{0, 0}}, {}, {1, 1}},
        FitCase{"NonFiniteValuesAreLeftOut",
                kScreen,
                {{621.5L, 408.6L}, {-428.3L, -204.3L}},
                {{NAN, INFINITY}, {-INFINITY, NAN}},
                {},
                {5, 2}},
        FitCase{"ASquarePicture", kSquare, {{80, 90}, {-280, -45}}, {}, {}, {2, 1}},
        FitCase{"APictureWithoutRoomGivesEverySideOnePixel", DrawingExtents{25, 25}, {{3, -7}}, {}, {}, {3, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FittedMapping, FrameOfExtentsPutsTheOriginAsThePictureDoes)
{
    const PlotFrame frame = frameOfExtents(614, 454);
    EXPECT_EQ(frame.originX, 459);
    EXPECT_EQ(frame.originY, 227);
}

// The reference section spans N -4956.049 .. 1252.174 and M -581.534 .. 581.534.
TEST(FittedMapping, TheFittedReferenceDomainTouchesTheMarginsAndStaysInside)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    ExchangeValues values;
    for (int k = 1; k <= kNodeCount; ++k) {
        values.Nrd[static_cast<std::size_t>(k - 1)] = table.node(k).Nrd;
        values.Mrd[static_cast<std::size_t>(k - 1)] = table.node(k).Mrd;
    }
    values.Nsd = -1200;
    values.Msd = 250;
    values.scaleN = 5;
    values.scaleM = 1;
    const ExchangeValues fitted = fittedExchangeValues(values, kScreen);
    EXPECT_NEAR(fitted.scaleN, 4956.049L / 428.3L, 1e-5L);
    EXPECT_NEAR(fitted.scaleM, 581.534L / 204.3L, 1e-5L);
    EXPECT_EQ(fitted.Nrd, values.Nrd);
    const PlotPoints p = plotPoints(fitted, plotFrame(kScreen));
    EXPECT_EQ(p.nodes[6].x, 459 - 428);  // node 7, truncated toward the origin
    EXPECT_EQ(p.nodes[3].y, 227 - 204);  // node 4
    EXPECT_EQ(p.nodes[9].y, 227 + 204);  // node 10
    EXPECT_EQ(p.design, (PixelPoint{459 - 104, 227 - 88}));
    for (const PixelPoint& node : p.nodes) {
        EXPECT_GE(node.x, 31);
        EXPECT_LE(node.x, 583);
        EXPECT_GE(node.y, 23);
        EXPECT_LE(node.y, 431);
    }
}
