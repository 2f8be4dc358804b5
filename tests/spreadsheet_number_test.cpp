#include <gtest/gtest.h>

#include <cmath>

#include "runtime/spreadsheet_number.h"

using namespace verdalix;

namespace {

using Kind = SpreadsheetNumber::Kind;

struct NumberCase {
    const char* text;
    Kind kind;
    long double value;  // for a number
    DecimalMark mark;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SpreadsheetCell : public testing::TestWithParam<NumberCase> {};

}  // namespace

TEST_P(SpreadsheetCell, IsANumberOnlyWhereEveryConventionReadsItAlike)
{
    const NumberCase& c = GetParam();
    const SpreadsheetNumber number = readSpreadsheetNumber(c.text);
    ASSERT_EQ(number.kind, c.kind);
    if (c.kind == Kind::Number) {
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ(number.mark, c.mark);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SpreadsheetCell,
                         testing::Values(
                             // 1 to 3 digits, one mark, three digits: thousands or decimals, nobody can tell.
                             NumberCase{"-2.500", Kind::Ambiguous, 0, DecimalMark::None},
                             NumberCase{"1,250", Kind::Ambiguous, 0, DecimalMark::None},
                             NumberCase{"1.250", Kind::Ambiguous, 0, DecimalMark::None},
                             NumberCase{" 999,000 ", Kind::Ambiguous, 0, DecimalMark::None},
                             NumberCase{"+12.345", Kind::Ambiguous, 0, DecimalMark::None},
                             // Both marks: the last is the decimal mark, the other groups thousands.
                             NumberCase{"1.250,5", Kind::Number, 1250.5L, DecimalMark::Comma},
                             NumberCase{"1,250.5", Kind::Number, 1250.5L, DecimalMark::Point},
                             NumberCase{"-12.345.678,25", Kind::Number, -12345678.25L, DecimalMark::Comma},
                             NumberCase{"1,25.5", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"1.250,", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"1.250,5.5", Kind::NotANumber, 0, DecimalMark::None},
                             // One mark repeated between groups of three: a grouped integer.
                             NumberCase{"1.250.000", Kind::Number, 1250000.0L, DecimalMark::None},
                             NumberCase{"-1,250,000", Kind::Number, -1250000.0L, DecimalMark::None},
                             NumberCase{"1.25.000", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"0.250.000", Kind::NotANumber, 0, DecimalMark::None},
                             // Everything else: the input file's syntax with either mark as the decimal one.
                             NumberCase{"0.85", Kind::Number, 0.85L, DecimalMark::Point},
                             NumberCase{"0,85", Kind::Number, 0.85L, DecimalMark::Comma},
                             NumberCase{"0,5", Kind::Number, 0.5L, DecimalMark::Comma},
                             NumberCase{"0.250", Kind::Number, 0.25L, DecimalMark::Point},
                             NumberCase{"12,5", Kind::Number, 12.5L, DecimalMark::Comma},
                             NumberCase{"1234.567", Kind::Number, 1234.567L, DecimalMark::Point},
                             NumberCase{"1.2500", Kind::Number, 1.25L, DecimalMark::Point},
                             NumberCase{"1250", Kind::Number, 1250.0L, DecimalMark::None},
                             NumberCase{"-1200", Kind::Number, -1200.0L, DecimalMark::None},
                             NumberCase{"1.5e-3", Kind::Number, 0.0015L, DecimalMark::Point},
                             NumberCase{"1,5E-3", Kind::Number, 0.0015L, DecimalMark::Comma},
                             NumberCase{"1.250e3", Kind::Number, 1250.0L, DecimalMark::Point},
                             NumberCase{"300mm", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"1,,5", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"", Kind::NotANumber, 0, DecimalMark::None},
                             NumberCase{"  ", Kind::NotANumber, 0, DecimalMark::None}));

TEST(SpreadsheetCell, NotANumberTextsOfTheInputSyntaxStayNumbers)
{
    const SpreadsheetNumber number = readSpreadsheetNumber("nan");
    ASSERT_EQ(number.kind, Kind::Number);
    EXPECT_TRUE(std::isnan(number.value));
}

struct AmbiguityCase {
    const char* text;
    const char* message;
};

class AmbiguousCell : public testing::TestWithParam<AmbiguityCase> {};

TEST_P(AmbiguousCell, ShowsBothReadingsAndHowToWriteEach)
{
    const SpreadsheetNumber number = readSpreadsheetNumber(GetParam().text);
    ASSERT_EQ(number.kind, Kind::Ambiguous);
    EXPECT_EQ(ambiguousNumberText(GetParam().text, number), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AmbiguousCell,
    testing::Values(AmbiguityCase{"1.250", "\"1.250\" è ambiguo (1250 o 1,25?): scrivere 1250 oppure 1,25"},
                    AmbiguityCase{"1,250", "\"1,250\" è ambiguo (1250 o 1,25?): scrivere 1250 oppure 1,25"},
                    AmbiguityCase{" -2.500", "\"-2.500\" è ambiguo (-2500 o -2,5?): scrivere -2500 oppure -2,5"},
                    AmbiguityCase{"7.000", "\"7.000\" è ambiguo (7000 o 7?): scrivere 7000 oppure 7"}));

struct RewriteCase {
    const char* text;
    char mark;
    const char* written;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << '"' << c.text << "\" with '" << c.mark << '\''; }

class NumberRewritten : public testing::TestWithParam<RewriteCase> {};

TEST_P(NumberRewritten, DropsTheGroupingAndTakesTheResultsMark)
{
    const RewriteCase& c = GetParam();
    const SpreadsheetNumber number = readSpreadsheetNumber(c.text);
    ASSERT_EQ(number.kind, Kind::Number);
    EXPECT_EQ(numberTextWithMark(c.text, number, c.mark), c.written);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberRewritten,
                         testing::Values(RewriteCase{"0,85", '.', "0.85"}, RewriteCase{"0.85", ',', "0,85"},
                                         RewriteCase{"0,85", ',', "0,85"}, RewriteCase{"1.250,5", '.', "1250.5"},
                                         RewriteCase{"1.250,5", ',', "1250,5"}, RewriteCase{"1,250.5", ',', "1250,5"},
                                         RewriteCase{"-12.345.678,25", ',', "-12345678,25"},
                                         RewriteCase{"1.250.000", ',', "1250000"}, RewriteCase{"1.5e-3", ',', "1,5e-3"},
                                         RewriteCase{"-1200", ',', "-1200"}, RewriteCase{"nan", ',', "nan"}));

TEST(DecimalMarksSeen, ACommaWithoutAnyPointGivesCommas)
{
    const auto marks = [](std::initializer_list<DecimalMark> seen) {
        DecimalMarksSeen result;
        for (const DecimalMark mark : seen)
            result.add(mark);
        return result.resultsMark();
    };
    EXPECT_EQ(marks({}), '.');
    EXPECT_EQ(marks({DecimalMark::None}), '.');
    EXPECT_EQ(marks({DecimalMark::None, DecimalMark::Comma, DecimalMark::None}), ',');
    EXPECT_EQ(marks({DecimalMark::Comma, DecimalMark::Point}), '.');
    EXPECT_EQ(marks({DecimalMark::Point}), '.');
}
