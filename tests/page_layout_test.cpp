#include <gtest/gtest.h>

#include "report/page_layout.h"
#include "report_support.h"

using namespace verdalix;
using namespace verdalix::test;

namespace {

struct WrapCase {
    const char* name;
    std::string text;
    long double width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapText : public testing::TestWithParam<WrapCase> {};

}  // namespace

// 10-point letters are 5 points wide.
TEST_P(WrapText, WordsFillLinesUpToTheWidth)
{
    EXPECT_EQ(wrapText(GetParam().text, GetParam().width, ReportFont{10.0L, false}, kMeasure), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Report, WrapText,
                         testing::Values(WrapCase{"TwoWordsFillALine", "aaa bbb ccc", 35, {"aaa bbb", "ccc"}},
                                         WrapCase{"ALongWordIsCut", "abcdefghijkl", 25, {"abcde", "fghij", "kl"}},
                                         WrapCase{"LettersAreNotCutInsideTheirBytes", "èèèèèè", 15, {"èèè", "èèè"}},
                                         WrapCase{"AShortTextStaysWhole", "uno due", 1000, {"uno due"}},
                                         WrapCase{"AnEmptyTextIsOneEmptyLine", "", 100, {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 100,000-letter word on 20-letter lines: measuring the rest of the word before each
// cut took some 250 million letters; prefixes of at most a line take a few per letter.
TEST(WrapText, ALongWordCostsInProportionToItsLength)
{
    std::size_t measured = 0;
    const MeasureText counting = [&measured](std::string_view text, const ReportFont& font) {
        measured += text.size();
        return kMeasure(text, font);
    };
    const std::vector<std::string> lines =
        wrapText("a " + std::string(100000, 'x'), 100, ReportFont{10.0L, false}, counting);
    ASSERT_EQ(lines.size(), 5001u);
    EXPECT_EQ(lines.front(), "a");
    EXPECT_EQ(lines.back(), std::string(20, 'x'));
    EXPECT_LT(measured, 50u * 100000u);
}

// The page's text runs from 56.69 to 785.20 points: a block taller than that stays on
// an empty page, and one that does not fit below a line moves to the next.
TEST(PageLayout, ABlockMovesToANewPageUnlessThePageIsEmpty)
{
    std::vector<ReportItem> items;
    PageLayout layout(items, kMeasure);
    layout.room(1000.0L);
    EXPECT_EQ(layout.page, 0);
    layout.paragraph("uno", fonts::kBody);
    layout.room(715.0L);  // 56.69 + 13 + 715 = 784.69 fits
    EXPECT_EQ(layout.page, 0);
    layout.room(716.0L);
    EXPECT_EQ(layout.page, 1);
    EXPECT_EQ(layout.y, kReportMargin);
}
