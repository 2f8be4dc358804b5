/*
 * Checks how exchange values become screen pixels. It covers the frame derived from 639 x 479
 * extents, truncation of node quotients, half-to-even rounding of the design point, mirroring by
 * negative scales, the error message of each failing arithmetic step and the six-character value
 * labels. scaled() builds the inputs, and errorOf() runs plotPoints through test::runErrorOf to
 * capture its message, which is "no error" when nothing fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/plot_mapping.h"
#include "test_support.h"

using namespace verdalix;

namespace {

// 614 = 639 - 25 and 454 = 479 - 25, so originX = 3 * (614 div 4) = 459 and originY = 454 div 2 =
// 227; every expected pixel below is counted from that origin.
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
    return test::runErrorOf([&v] { plotPoints(v, kFrame); });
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
    // Nodes go toward zero, -83.5 to -83. The design point goes half to even: Nsd -83.5 becomes
    // -84, and Msd -82.5 becomes -82, drawn 82 pixels below the axis since y = 227 - M.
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

// Scales 1 and 1 and every value 0, with one change.
struct MappingCase {
    const char* name;
    void (*change)(ExchangeValues&);
    const char* message;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class MappingFailure : public testing::TestWithParam<MappingCase> {};

TEST_P(MappingFailure, CarriesTheMessageOfItsArithmetic)
{
    ExchangeValues v = scaled(1, 1);
    GetParam().change(v);
    EXPECT_EQ(errorOf(v), GetParam().message);
}

// 2^63 is one past the largest 64-bit integer, while -2^63 is the smallest, hence the two
// outcomes. In the sum case the quotient fits but 9223372036854775500 + 459 exceeds 2^63 - 1 by
// 152. In the difference case y = 227 + 9223372036854775600 exceeds it by 20.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, MappingFailure,
    testing::Values(
        MappingCase{"ZeroScale",
                    [](ExchangeValues& v) {
                        // A nonzero 5 over zero; with Nrd left at 0 the next case is 0 / 0, which
                        // reports an invalid operation instead.
                        v.scaleN = 0;
                        v.Nrd[0] = 5;
                    },
                    "Division by zero"},
        MappingCase{"ZeroOverZeroScale", [](ExchangeValues& v) { v.scaleN = 0; }, "Invalid floating point operation"},
        MappingCase{"QuotientFarBeyond64Bits", [](ExchangeValues& v) { v.Nrd[5] = 1e19L; },
                    "Invalid floating point operation"},
        MappingCase{"QuotientOfTwoTo63", [](ExchangeValues& v) { v.Nrd[0] = 9223372036854775808.0L; },
                    "Invalid floating point operation"},
        MappingCase{"QuotientOfMinusTwoTo63StillFits", [](ExchangeValues& v) { v.Nrd[0] = -9223372036854775808.0L; },
                    "no error"},
        MappingCase{"NanMoment", [](ExchangeValues& v) { v.Msd = std::numeric_limits<long double>::quiet_NaN(); },
                    "Invalid floating point operation"},
        MappingCase{"SumOverflows", [](ExchangeValues& v) { v.Nrd[2] = 9223372036854775500.0L; },
                    "Arithmetic overflow"},
        MappingCase{"DifferenceOverflows", [](ExchangeValues& v) { v.Mrd[2] = -9223372036854775600.0L; },
                    "Arithmetic overflow"}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

struct LabelCase {
    long double value;
    const char* text;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.text; }

class ValueLabel : public testing::TestWithParam<LabelCase> {};

// -0.4 truncates to 0, printed without a sign; 1234567 keeps 123456 and -123456 keeps -12345, the
// sign counting as one of the six characters.
TEST_P(ValueLabel, TruncatesAndKeepsSixCharacters) { EXPECT_EQ(valueLabel(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Labels, ValueLabel,
                         testing::Values(LabelCase{9.9L, "9"}, LabelCase{-9.9L, "-9"}, LabelCase{-0.4L, "0"},
                                         LabelCase{0, "0"}, LabelCase{581.534L, "581"}, LabelCase{-4956.049L, "-4956"},
                                         LabelCase{999999.9L, "999999"}, LabelCase{1234567.8L, "123456"},
                                         LabelCase{-123456.7L, "-12345"}, LabelCase{-654321, "-65432"}));
