#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/extended_bits.h"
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
    for (const char* name : {"it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "it_IT", "de_DE", "Italian_Italy.1252"})
        if ((found = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a comma decimal point";
    EXPECT_EQ(parseNumber("2.5"), 2.5L);
    // Past the digits that a shortcut reads exactly: the C library's conversion.
    EXPECT_EQ(parseNumber("2.500000000000000000000000"), 2.5L);
    EXPECT_FALSE(parseNumber("2,5").has_value());
    std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberSyntax, EveryDecimalReadsAsStrtoldReadsIt)
{
    // Texts around the 19 digits and 10^27 where a shortcut could stop being exact,
    // compared bit for bit with the C library's correctly rounded conversion.
#if defined(_WIN32)
    // mingw-w64's own strtold, in the C locale that a program starts in.
    const auto strtoldC = [](const char* text) { return std::strtold(text, nullptr); };
#else
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const auto strtoldC = [c](const char* text) { return strtold_l(text, nullptr, c); };
#endif
    std::uint64_t state = 88172645463325252u;
    const auto next = [&state](std::uint64_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % bound;
    };
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text = next(3) == 0 ? "-" : "";
        text.append(next(3), '0');
        const std::size_t digits = 1 + next(24);
        const std::size_t point = next(digits + 2);
        for (std::size_t k = 0; k < digits; ++k) {
            if (k == point)
                text += '.';
            text += static_cast<char>('0' + next(10));
        }
        if (next(2) == 0)
            text += "e" + std::to_string(static_cast<int>(next(81)) - 40);
        const auto value = parseNumber(text);
        ASSERT_TRUE(value.has_value()) << text;
        const long double expected = strtoldC(text.c_str());
        if (!verdalix::sameBits(*value, expected) && ++differences <= 5)
            ADD_FAILURE() << text;
    }
#if !defined(_WIN32)
    freelocale(c);
#endif
    EXPECT_EQ(differences, 0);
}
