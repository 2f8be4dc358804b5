#include <gtest/gtest.h>

#include <algorithm>

#include "plot/exchange_reader.h"
#include "test_support.h"

using namespace verdalix;

namespace {

std::string field(const std::string& text) { return std::string(20 - text.size(), ' ') + text; }

// 14 lines of two fields; the value on line l, field f is l * 10 + f.
std::string numberedFile()
{
    std::string text;
    for (int line = 1; line <= 14; ++line)
        text += field(std::to_string(line * 10 + 1) + ".000") + field(std::to_string(line * 10 + 2) + ".000") + "\r\n";
    return text;
}

std::string errorOf(const std::string& bytes)
{
    return test::runErrorOf([&bytes] { parseExchangeData(bytes); });
}

}  // namespace

TEST(ExchangeReader, ReadsTheTwentyEightValuesInFileOrder)
{
    const ExchangeValues v = parseExchangeData(numberedFile());
    EXPECT_EQ(v.Nsd, 11);
    EXPECT_EQ(v.Msd, 12);
    for (int k = 1; k <= kNodeCount; ++k) {
        EXPECT_EQ(v.Nrd[k - 1], (k + 1) * 10 + 1) << k;
        EXPECT_EQ(v.Mrd[k - 1], (k + 1) * 10 + 2) << k;
    }
    EXPECT_EQ(v.scaleN, 141);
    EXPECT_EQ(v.scaleM, 142);
}

TEST(ExchangeReader, ReadsTheReferenceFileAsWritten)
{
    const ExchangeValues v = parseExchangeData(test::readBytes(test::dataFile("reference.tmp")));
    EXPECT_EQ(v.Nsd, -1200);
    EXPECT_EQ(v.Mrd[3], 581.534L);
    EXPECT_EQ(v.Nrd[6], -4956.049L);
    EXPECT_EQ(v.scaleN, 5);
}

TEST(ExchangeReader, AThirdNumberAndLinesAfterTheLastAreIgnored)
{
    std::string text;
    for (int line = 1; line <= 14; ++line)
        text += std::to_string(line) + " " + std::to_string(line + 100) + " 999 commento\n";
    text += "1 2\n3 4\n";
    const ExchangeValues v = parseExchangeData(text);
    EXPECT_EQ(v.Nsd, 1);
    EXPECT_EQ(v.Mrd[0], 102);
    EXPECT_EQ(v.scaleM, 114);
}

TEST(ExchangeReader, AMissingLastNumberReadsZeroOnlyAfterALineEnd)
{
    std::string text = numberedFile();
    text.resize(text.size() - 22);  // drop the last field and its line end
    EXPECT_EQ(errorOf(text), "Invalid input");
    EXPECT_EQ(parseExchangeData(text + "\r\n").scaleM, 0);
    EXPECT_EQ(parseExchangeData(text + "   ").scaleM, 0);
}

TEST(ExchangeReader, MoreThanOneMissingNumberIsInvalidInput)
{
    std::string text = numberedFile();
    text.resize(text.size() - 42);  // drop the whole last line
    EXPECT_EQ(errorOf(text), "Invalid input");
    EXPECT_EQ(errorOf(""), "Invalid input");
}

TEST(ExchangeReader, ABadTokenOrTwoTouchingFieldsAreInvalidInput)
{
    std::string text = numberedFile();
    text.replace(text.find("51.000"), 6, "51,000");
    EXPECT_EQ(errorOf(text), "Invalid input");
    std::string touching = numberedFile();
    touching.replace(0, 40, "-100000000000000.000-100000000000000.000");
    EXPECT_EQ(errorOf(touching), "Invalid input");
}

TEST(ExchangeReader, AMissingFileIsFileNotFound)
{
    test::ScratchDirectory dir;
    EXPECT_EQ(test::runErrorOf([] { readExchangeFile("outtemp.tmp"); }), "File not found");
}

TEST(ExchangeReader, ReadingStopsAfterLineFourteen)
{
    const std::string text = test::readBytes(test::dataFile("reference.tmp"));
    int requests = 0;
    TextReader reader([&](char* dest, std::size_t capacity) -> std::size_t {
        if (++requests > 100)
            throw std::runtime_error("read far past the end of the data");
        if (requests > 1) {
            std::fill_n(dest, capacity, '7');
            return capacity;
        }
        std::copy(text.begin(), text.end(), dest);
        return text.size();
    });
    const ExchangeValues values = parseExchangeData(reader);
    EXPECT_EQ(values.scaleN, 5.0L);  // the last line reads "5.000 1.000"
    EXPECT_EQ(values.scaleM, 1.0L);
    EXPECT_EQ(requests, 1);
}
