#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "runtime/number_syntax.h"

using verdalix::parseNumber;

struct ValidCase {
    const char* text;
    long double value;
};

class ValidNumber : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidNumber, ReadsAsTheDecimalRoundedToExtended)
{
    const auto value = parseNumber(GetParam().text);
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_EQ(*value, GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Syntax, ValidNumber,
                         testing::Values(ValidCase{"300", 300.0L}, ValidCase{"12.", 12.0L}, ValidCase{".5", 0.5L},
                                         ValidCase{"-0.25", -0.25L}, ValidCase{"+7", 7.0L},
                                         ValidCase{"1.5e-3", 1.5e-3L}, ValidCase{"2E5", 2e5L},
                                         ValidCase{"5.E+2", 500.0L}, ValidCase{"0.1", 0.1L},
                                         ValidCase{"-0.0035", -0.0035L}, ValidCase{"1e99999", HUGE_VALL},
                                         ValidCase{"-1e99999", -HUGE_VALL}, ValidCase{"1e-99999", 0.0L},
                                         ValidCase{"inf", HUGE_VALL}, ValidCase{"-Inf", -HUGE_VALL},
                                         ValidCase{"+iNF", HUGE_VALL}));

class InvalidNumber : public testing::TestWithParam<const char*> {};

TEST_P(InvalidNumber, IsRejected) { EXPECT_FALSE(parseNumber(GetParam()).has_value()) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(Syntax, InvalidNumber,
                         testing::Values("", "12,5", "300mm", "-", "+", "--1", "+-1", "1.2.3", ".", "e5", "1e", "1e+",
                                         "abc", "Infinity", "0x10", "1 ", "nan(1)", "1e5.0"));

TEST(NumberSyntax, NanInAnyCaseIsNotANumber)
{
    for (const char* text : {"Nan", "nan", "NAN", "-nAn", "+NaN"}) {
        const auto value = parseNumber(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
}

TEST(NumberSyntax, TextOfMoreThan255BytesIsRejected)
{
    EXPECT_TRUE(parseNumber(std::string(255, '7')).has_value());
    EXPECT_FALSE(parseNumber(std::string(256, '7')).has_value());
}

TEST(NumberSyntax, DecimalPointIgnoresTheLocale)
{
    // Any locale with a comma decimal point will do; skip where none is installed.
    const char* found = nullptr;
    for (const char* name : {"it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "it_IT", "de_DE"})
        if ((found = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a comma decimal point";
    EXPECT_EQ(parseNumber("2.5"), 2.5L);
    EXPECT_FALSE(parseNumber("2,5").has_value());
    std::setlocale(LC_NUMERIC, "C");
}
