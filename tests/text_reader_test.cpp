#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/run_error.h"
#include "runtime/text_reader.h"
#include "test_support.h"

using namespace verdalix;

namespace {

struct NumberCase {
    const char* name;
    std::string bytes;
    std::optional<long double> value;  // empty: "Invalid input"
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

std::string bytesUpTo32ButCtrlZ()
{
    std::string bytes;
    for (int c = 0; c <= 32; ++c)
        if (c != 26)
            bytes.push_back(static_cast<char>(c));
    return bytes;
}

}  // namespace

class ReadNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, TakesTheRunBetweenBytesUpTo32)
{
    const NumberCase& c = GetParam();
    if (!c.value) {
        EXPECT_EQ(test::runErrorOf([&c] { TextReader(c.bytes).readNumber(); }), "Invalid input");
        return;
    }
    EXPECT_EQ(TextReader(c.bytes).readNumber(), *c.value);
}

INSTANTIATE_TEST_SUITE_P(Blanks, ReadNumber,
                         testing::Values(NumberCase{"NulAround",
                                                    std::string("\0"
                                                                "300\0"
                                                                "5",
                                                                6),
                                                    300.0L},
                                         NumberCase{"VerticalTabAround", "\v300\v5", 300.0L},
                                         NumberCase{"FormFeedAround", "\f300\f5", 300.0L},
                                         NumberCase{"UnitSeparatorAround",
                                                    "\x1f"
                                                    "300\x1f"
                                                    "5",
                                                    300.0L},
                                         NumberCase{"EveryByteUpTo32ButCtrlZAround",
                                                    bytesUpTo32ButCtrlZ() + "300" + bytesUpTo32ButCtrlZ(), 300.0L},
                                         NumberCase{"DeleteInsideANumberIsInvalid",
                                                    "3\x7f"
                                                    "00",
                                                    std::nullopt}),
                         [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(TextReader, TrailingLineEndsReadAsZeroOnceThenTheNextNumberIsMissing)
{
    // A file that ends with one more empty line after line 11: scaleN reads 0, scaleM fails.
    TextReader reader("250\n\n");
    EXPECT_EQ(reader.readNumber(), 250);
    reader.skipLine();
    EXPECT_EQ(reader.readNumber(), 0);
    reader.skipLine();
    EXPECT_THROW(reader.readNumber(), RunError);
}

TEST(TextReader, LinePrefixStopsAtTheLineEndAndSkipLineTakesCrLfAsOne)
{
    TextReader reader("ab\r\ncd\r\rz");
    EXPECT_EQ(reader.readLinePrefix(35), "ab");
    reader.skipLine();
    EXPECT_EQ(reader.readLinePrefix(1), "c");
    reader.skipLine();
    EXPECT_EQ(reader.readLinePrefix(35), "");
    reader.skipLine();
    EXPECT_EQ(reader.readLinePrefix(35), "z");
    reader.skipLine();
    reader.skipLine();  // at the end: nothing, no error
    EXPECT_EQ(reader.readLinePrefix(35), "");
}
