#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
                    FieldCase{"TinyNegative", -0.0004L, "-0.000"}, FieldCase{"DenormalNegative", -1e-4940L, "-0.000"},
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
