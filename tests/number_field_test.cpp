#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "output/number_field.h"

using verdalix::numberField;

struct FieldCase {
    const char* name;
    long double value;
    const char* text;  // unpadded
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class NumberField : public testing::TestWithParam<FieldCase> {};

TEST_P(NumberField, WritesThreeDecimalsRightAlignedInTwenty)
{
    const std::string text = GetParam().text;
    const std::string expected = text.size() < 20 ? std::string(20 - text.size(), ' ') + text : text;
    EXPECT_EQ(numberField(GetParam().value), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberField,
    testing::Values(FieldCase{"Integer", 250.0L, "250.000"}, FieldCase{"Negative", -12.5L, "-12.500"},
                    FieldCase{"Zero", 0.0L, "0.000"}, FieldCase{"NegativeZero", -0.0L, "-0.000"},
                    // Exactly representable ties go away from zero, where printf would go to even.
                    FieldCase{"TieUp", 0.0625L, "0.063"}, FieldCase{"TieOdd", 0.3125L, "0.313"},
                    FieldCase{"NegativeTie", -0.3125L, "-0.313"}, FieldCase{"TieAboveOne", 1.0625L, "1.063"},
                    FieldCase{"NegativeTieUp", -0.0625L, "-0.063"},
                    // 0.0005 is stored just above or below the half: no tie.
                    FieldCase{"NotATie", 0.0005L, "0.000"}, FieldCase{"JustBelowHalf", 0.00049999L, "0.000"},
                    // Between 2^-11 and 2^-10 the value times 1000 still rounds to one thousandth.
                    FieldCase{"SevenTenThousandths", 0.0007L, "0.001"}, FieldCase{"JustAboveHalf", 0.0005001L, "0.001"},
                    FieldCase{"BelowOneThousandth", 0.000977L, "0.001"}, FieldCase{"TinyNegative", -0.0004L, "-0.000"},
                    FieldCase{"DenormalNegative", -1e-4940L, "-0.000"},
                    FieldCase{"RoundsToNextInteger", 2.9996L, "3.000"},
                    FieldCase{"Fraction", 1252.1739130434782L, "1252.174"},
                    FieldCase{"Width19", 99999999999999.9L, "99999999999999.900"},
                    FieldCase{"PositiveAt1e15", 1e15L, "1000000000000000.000"},
                    FieldCase{"NegativeAt1e14", -1e14L, "-100000000000000.000"},
                    FieldCase{"Huge", 1e30L, "1000000000000000000024696061952.000"},
                    FieldCase{"NotANumber", std::numeric_limits<long double>::quiet_NaN(), "Nan"},
                    FieldCase{"PlusInfinity", HUGE_VALL, "+Inf"}, FieldCase{"MinusInfinity", -HUGE_VALL, "-Inf"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(NumberFieldWidth, TwentyCharactersAndMoreAreWrittenWhole)
{
    EXPECT_EQ(numberField(1e15L).size(), 20u);
    EXPECT_EQ(numberField(-1e14L).size(), 20u);
    EXPECT_EQ(numberField(1e16L), "10000000000000000.000");
    EXPECT_EQ(numberField(999999999999999.0L).front(), ' ');
}

TEST(NumberFieldWidth, LargestExtendedValueIsWrittenInFull)
{
    const std::string text = numberField(std::numeric_limits<long double>::max());
    EXPECT_EQ(text.substr(0, 6), "118973");
    EXPECT_EQ(text.size(), 4933u + 4u);
    EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

TEST(NumberFieldAgainstPrintf, AgreesOnEveryValueThatIsNotATie)
{
    // A value is an exact tie at three decimals when 1000 x = k + 1/2, that is x = (2k + 1) / 2000:
    // dyadic only when 125 divides 2k + 1, so the ties are exactly the odd multiples of 1/16.
    // Away from them printf's "%.3Lf" is exact and its rounding rule does not matter.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> exponent(-24, 52);
    std::uniform_real_distribution<long double> mantissa(1.0L, 2.0L);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        long double value = std::ldexp(mantissa(random), exponent(random));
        if (i % 2 != 0)
            value = -value;
        const long double sixteenths = value * 16.0L;
        if (sixteenths == std::trunc(sixteenths) && std::fmod(std::fabs(sixteenths), 2.0L) == 1.0L)
            continue;
        char expected[80];
        std::snprintf(expected, sizeof expected, "%20.3Lf", value);
        ASSERT_EQ(numberField(value), expected) << std::hexfloat << static_cast<double>(value);
        ++compared;
    }
    EXPECT_GT(compared, 190000);
}
