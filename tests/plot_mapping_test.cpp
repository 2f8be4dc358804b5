#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/plot_mapping.h"
#include "runtime/run_error.h"

using namespace verdalix;

namespace {

const PlotFrame kFrame = plotFrame(DrawingExtents{639, 479});

ExchangeValues scaled(long double scaleN, long double scaleM)
{
    ExchangeValues v;
    v.scaleN = scaleN;
    v.scaleM = scaleM;
    return v;
}

std::string errorOf(const ExchangeValues& v)
{
    try {
        plotPoints(v, kFrame);
    } catch (const RunError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(PlotMapping, The639By479ScreenPutsTheOriginAt459And227)
{
    EXPECT_EQ(kFrame.extentX, 614);
    EXPECT_EQ(kFrame.extentY, 454);
    EXPECT_EQ(kFrame.originX, 459);
    EXPECT_EQ(kFrame.originY, 227);
}

TEST(PlotMapping, NodesTruncateAndTheDesignPointRoundsHalfToEven)
{
    ExchangeValues v = scaled(1, 1);
    v.Nrd[0] = -83.5L;
    v.Mrd[0] = 83.5L;
    v.Nrd[1] = -82.5L;
    v.Nsd = -83.5L;
    v.Msd = -82.5L;
    const PlotPoints p = plotPoints(v, kFrame);
    EXPECT_EQ(p.nodes[0], (PixelPoint{459 - 83, 227 - 83}));
    EXPECT_EQ(p.nodes[1].x, 459 - 82);
    EXPECT_EQ(p.design, (PixelPoint{459 - 84, 227 + 82}));
    v.Nsd = -82.5L;
    EXPECT_EQ(plotPoints(v, kFrame).design.x, 459 - 82);
}

TEST(PlotMapping, ANegativeScaleMirrorsThatAxis)
{
    ExchangeValues v = scaled(-2, -1);
    v.Nrd[3] = 100;
    v.Mrd[3] = 40;
    v.Nsd = 10;
    const PlotPoints p = plotPoints(v, kFrame);
    EXPECT_EQ(p.nodes[3], (PixelPoint{459 - 50, 227 + 40}));
    EXPECT_EQ(p.design.x, 459 - 5);
}

TEST(PlotMapping, ArithmeticFailuresCarryTheirMessages)
{
    ExchangeValues zeroScale = scaled(0, 1);
    zeroScale.Nrd[0] = 5;
    EXPECT_EQ(errorOf(zeroScale), "Division by zero");
    EXPECT_EQ(errorOf(scaled(0, 1)), "Invalid floating point operation");  // 0 / 0
    ExchangeValues tooLarge = scaled(1, 1);
    tooLarge.Nrd[5] = 1e19L;
    EXPECT_EQ(errorOf(tooLarge), "Invalid floating point operation");
    ExchangeValues nan = scaled(1, 1);
    nan.Msd = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(errorOf(nan), "Invalid floating point operation");
    ExchangeValues sumOverflows = scaled(1, 1);
    sumOverflows.Nrd[2] = 9223372036854775500.0L;
    EXPECT_EQ(errorOf(sumOverflows), "Arithmetic overflow");
    ExchangeValues differenceOverflows = scaled(1, 1);
    differenceOverflows.Mrd[2] = -9223372036854775600.0L;
    EXPECT_EQ(errorOf(differenceOverflows), "Arithmetic overflow");
}

struct LabelCase {
    long double value;
    const char* text;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.text; }

class ValueLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(ValueLabel, TruncatesAndKeepsSixCharacters) { EXPECT_EQ(valueLabel(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Labels, ValueLabel,
                         testing::Values(LabelCase{9.9L, "9"}, LabelCase{-9.9L, "-9"}, LabelCase{-0.4L, "0"},
                                         LabelCase{0, "0"}, LabelCase{581.534L, "581"}, LabelCase{-4956.049L, "-4956"},
                                         LabelCase{999999.9L, "999999"}, LabelCase{1234567.8L, "123456"},
                                         LabelCase{-123456.7L, "-12345"}, LabelCase{-654321, "-65432"}));
