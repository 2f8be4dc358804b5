#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "output/csv_field.h"

using namespace verdalix;

namespace {

struct FieldCase {
    const char* name;
    std::string text;
    std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CsvField : public testing::TestWithParam<FieldCase> {};

}  // namespace

TEST_P(CsvField, QuotesOnlyWhatASpreadsheetWouldSplit) { EXPECT_EQ(csvField(GetParam().text), GetParam().field); }

INSTANTIATE_TEST_SUITE_P(Fields, CsvField,
                         testing::Values(FieldCase{"Plain", "SLU 1", "SLU 1"}, FieldCase{"Empty", "", ""},
                                         FieldCase{"Semicolon", "SLU;1", "\"SLU;1\""},
                                         FieldCase{"Quotes", "say \"x\"", "\"say \"\"x\"\"\""},
                                         FieldCase{"OnlyAQuote", "\"", "\"\"\"\""},
                                         FieldCase{"LineEnd", "a\nb", "\"a\nb\""},
                                         FieldCase{"CommaStaysPlain", "1,5", "1,5"}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });
