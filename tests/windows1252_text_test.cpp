#include <gtest/gtest.h>

#include "output/windows1252_text.h"

using namespace verdalix;

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::string text;  // UTF-8
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Windows1252Text : public testing::TestWithParam<TextCase> {};

}  // namespace

TEST_P(Windows1252Text, ValidUtf8StaysAndEveryOtherByteIsWindows1252)
{
    EXPECT_EQ(windows1252Text(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Windows1252Text,
    testing::Values(TextCase{"Ascii", "Trave 40x60 ;=\"", "Trave 40x60 ;=\""},
                    TextCase{"Utf8Letters", "Perch\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Perché € 😀"},
                    TextCase{"Windows1252Letters", "Perch\xE9 \xE8 \xB0 \xFF", "Perché è ° ÿ"},
                    TextCase{"Windows1252Punctuation", "\x80\x85\x92\x93\x94\x96\x97\x99", "€…’“”–—™"},
                    TextCase{"UnassignedBytesAreC1Controls", "\x81\x8D\x8F\x90\x9D",
                             "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                    TextCase{"ALoneLeadByteAtTheEndIsWindows1252", "citt\xE0", "città"},
                    TextCase{"MixedInOneTitle", "\xC3\xA8 e \xE8", "è e è"}, TextCase{"OverlongForm", "\xC0\xAF", "À¯"},
                    TextCase{"Surrogate", "\xED\xA0\x80", "í\xC2\xA0€"},
                    TextCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", "ô\xC2\x90€€"},
                    TextCase{"LoneContinuation", "a\xA9z", "a©z"},
                    TextCase{"ByteOrderMark", "\xEF\xBB\xBFT", "\xEF\xBB\xBFT"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class Windows1252Title : public testing::TestWithParam<TitleCase> {};

TEST_P(Windows1252Title, DropsOnlyTheLetterThatTheCutAtByte35Broke)
{
    EXPECT_EQ(windows1252Title(GetParam().bytes), GetParam().text);
}

// 33 bytes of text, then the first bytes of a two-, three- or four-byte letter.
const std::string k33 = "Trave di bordo, campata n. 12 - A";

INSTANTIATE_TEST_SUITE_P(Titles, Windows1252Title,
                         testing::Values(TitleCase{"TwoByteLetter", k33 + "p\xC3", k33 + "p"},
                                         TitleCase{"ThreeByteLetter", k33 + "\xE2\x82", k33},
                                         TitleCase{"FourByteLetter", k33.substr(1) + "\xF0\x9F\x98", k33.substr(1)},
                                         TitleCase{"WholeLetterAtTheEnd", k33 + "\xC3\xA8", k33 + "è"},
                                         TitleCase{"NotTheStartOfAValidLetter", k33 + "\xE0\x80", k33 + "à€"},
                                         TitleCase{"AShorterWindows1252Title", "Solaio citt\xE0", "Solaio città"}),
                         [](const auto& info) { return std::string(info.param.name); });
