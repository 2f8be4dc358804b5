#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "analysis/domain.h"
#include "output/domain_files.h"
#include "reference_section.h"
#include "test_support.h"

using namespace verdalix;
namespace fs = std::filesystem;

TEST(DomainFiles, ReferenceSectionWritesTheGoldenBytes)
{
    test::ScratchDirectory dir;
    const SectionData section = test::referenceSection();
    const DomainTable table = ComputeDomain(section).table;
    WriteDomainCsv(section, table);
    WriteExchangeFile(section, table);
    EXPECT_EQ(test::readBytes(kCsvFileName), test::readBytes(test::dataFile("reference.csv")));
    EXPECT_EQ(test::readBytes(kExchangeFileName), test::readBytes(test::dataFile("reference.tmp")));
}

TEST(DomainFiles, TitleIsWrittenByteForByteAfterTheFixedText)
{
    DomainTable table;
    EXPECT_EQ(domainCsvText("", table).substr(0, 31), "Dominio N-M per il progetto: \r\n");
    EXPECT_EQ(domainCsvText("a,b \xE8=1", table).substr(0, 38), "Dominio N-M per il progetto: a,b \xE8=1\r\n");
}

// A spreadsheet splits a heading at ";" and runs "=..." as a formula.
TEST(DomainFiles, TitleWithASeparatorOrAQuoteIsOneQuotedField)
{
    DomainTable table;
    const std::string csv = domainCsvText("Trave;=2*3;=A4+1000", table);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 4), "\"Dominio N-M per il progetto: Trave;=2*3;=A4+1000\"\r\n\r\n");
    const std::string quoted = domainCsvText("Trave \"A\"", table);
    EXPECT_EQ(quoted.substr(0, quoted.find("\r\n")), "\"Dominio N-M per il progetto: Trave \"\"A\"\"\"");
}

TEST(DomainFiles, CsvRowHoldsTheNodeNumberAndTwoFields)
{
    DomainTable table;
    table.node(3).Nrd = -12.5L;
    table.node(3).Mrd = 56.7L;
    const std::string text = domainCsvText("T", table);
    const std::string row = "3;" + std::string(13, ' ') + "-12.500;" + std::string(14, ' ') + "56.700\r\n";
    EXPECT_EQ(row.size(), 43u + 2u);
    EXPECT_NE(text.find("\r\n" + row), std::string::npos);
    EXPECT_NE(text.find("\r\n12;" + std::string(15, ' ') + "0.000;" + std::string(15, ' ') + "0.000\r\n"),
              std::string::npos);
}

TEST(DomainFiles, ExchangeLinesAreTwoFieldsAndTouchWhenAValueFillsItsField)
{
    SectionData section;
    section.Nsd = 250;
    section.Msd = -12.5L;
    section.scaleN = -1e14L;
    section.scaleM = -1e14L;
    const std::string text = exchangeFileText(section, DomainTable{});
    EXPECT_EQ(text.substr(0, 42), std::string(13, ' ') + "250.000" + std::string(13, ' ') + "-12.500\r\n");
    EXPECT_EQ(text.size(), 13u * 42u + 42u);
    EXPECT_EQ(text.substr(13 * 42), "-100000000000000.000-100000000000000.000\r\n");
}

TEST(DomainFiles, AnExistingFileIsTruncated)
{
    test::ScratchDirectory dir;
    test::writeBytes(kExchangeFileName, std::string(5000, 'x'));
    WriteExchangeFile(SectionData{}, DomainTable{});
    EXPECT_EQ(test::readBytes(kExchangeFileName).size(), 14u * 42u);
}

using Writer = void (*)(const SectionData&, const DomainTable&, const std::string&);

struct WriteCase {
    const char* name;
    void (*prepare)();  // in a fresh working directory
    const char* path;
    const char* message;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteFailure : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteFailure, BothWritersReportTheRunTimeMessage)
{
    const WriteCase& c = GetParam();
#if defined(_WIN32)
    if (std::string_view(c.name) == "AFullDiskIsDiskFull")
        GTEST_SKIP() << "no /dev/full on Windows";
#endif
    for (Writer write : {Writer{WriteDomainCsv}, Writer{WriteExchangeFile}}) {
        test::ScratchDirectory dir;
        c.prepare();
        EXPECT_EQ(test::runErrorOf([&] { write(SectionData{}, DomainTable{}, c.path); }), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteFailure,
    testing::Values(WriteCase{"AFolderInTheFilesPlaceIsAccessDenied", [] { fs::create_directory("file.csv"); },
                              "file.csv", "Access denied"},
                    WriteCase{"AFullDiskIsDiskFull", [] { fs::create_symlink("/dev/full", "file.csv"); }, "file.csv",
                              "Disk Full"},
                    WriteCase{"AMissingFolderIsPathNotFound", [] {}, "nowhere/file.csv", "Path not found"},
                    WriteCase{"AFileUsedAsAFolderIsPathNotFound", [] { test::writeBytes("dati.txt", "x"); },
                              "dati.txt/file.csv", "Path not found"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(DomainFiles, OnlyExactlyCsvOrLowerCaseCsvAsksForTheSpreadsheet)
{
    for (const char* flag : {"CSV", "csv"}) {
        SectionData section;
        section.csvFlag = flag;
        EXPECT_TRUE(csvRequested(section)) << flag;
    }
    for (const char* flag : {"Csv", "cSV", "csV", " CS", "CS", "", "cs"}) {
        SectionData section;
        section.csvFlag = flag;
        EXPECT_FALSE(csvRequested(section)) << '"' << flag << '"';
    }
}
