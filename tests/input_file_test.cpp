#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/input_file.h"
#include "app/input_open.h"
#include "reference_section.h"
#include "runtime/run_error.h"
#include "test_support.h"

using namespace verdalix;

namespace {

std::vector<std::string> baseLines() { return test::referenceLines(); }

std::string join(const std::vector<std::string>& lines, const std::string& eol = "\n", std::size_t count = 17)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i] + eol;
    return text;
}

std::string withLine(std::size_t index, const std::string& replacement)
{
    auto lines = baseLines();
    lines[index] = replacement;
    return join(lines);
}

// The fields a case checks: title, b, H, scaleN, alpha_c, csvFlag.
struct Expected {
    std::string title = test::kReferenceTitle;
    long double b = 400;
    long double H = 600;
    long double scaleN = 5;
    long double alpha_c = 0.85L;
    std::string csvFlag = "CSV";
};

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::optional<Expected> expected;  // empty: "Invalid input"
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

Expected with(void (*change)(Expected&))
{
    Expected e;
    change(e);
    return e;
}

std::vector<ReaderCase> readerCases()
{
    std::vector<ReaderCase> cases;
    cases.push_back({"WellFormedLf", join(baseLines()), Expected{}});
    cases.push_back({"WellFormedCrLf", join(baseLines(), "\r\n"), Expected{}});
    cases.push_back({"WellFormedCr", join(baseLines(), "\r"), Expected{}});
    {
        std::string mixed;
        const auto lines = baseLines();
        const char* ends[] = {"\n", "\r\n", "\r"};
        for (std::size_t i = 0; i < lines.size(); ++i)
            mixed += lines[i] + ends[i % 3];
        cases.push_back({"MixedLineEnds", mixed, Expected{}});
    }
    cases.push_back({"TitleCutAt35Bytes", withLine(0, std::string(30, 'x') + "abcdefghij"),
                     with([](Expected& e) { e.title = std::string(30, 'x') + "abcde"; })});
    cases.push_back(
        {"TitleBlanksKept", withLine(0, "  Trave 1  "), with([](Expected& e) { e.title = "  Trave 1  "; })});
    cases.push_back({"EmptyTitle", withLine(0, ""), with([](Expected& e) { e.title = ""; })});
    cases.push_back({"ByteOrderMarkStaysInTitle", "\xEF\xBB\xBF" + join(baseLines()),
                     with([](Expected& e) { e.title = std::string("\xEF\xBB\xBF") + test::kReferenceTitle; })});
    cases.push_back({"CommentAfterNumber", withLine(1, "300 larghezza sezione"), with([](Expected& e) { e.b = 300; })});
    cases.push_back({"TabBeforeComment", withLine(1, "300\tb"), with([](Expected& e) { e.b = 300; })});
    cases.push_back({"LeadingBlanksBeforeNumber", withLine(1, "   \t 300"), with([](Expected& e) { e.b = 300; })});
    cases.push_back({"UnitGluedOn", withLine(1, "300mm"), std::nullopt});
    cases.push_back({"CommaDecimal", withLine(1, "12,5"), std::nullopt});
    cases.push_back({"BlankAfterSign", withLine(1, "- 300"), std::nullopt});
    cases.push_back({"ExponentAndShortForms", withLine(1, "2E5"), with([](Expected& e) { e.b = 2e5L; })});
    cases.push_back({"LeadingPoint", withLine(15, ".5"), with([](Expected& e) { e.alpha_c = 0.5L; })});
    cases.push_back({"TrailingPoint", withLine(1, "5."), with([](Expected& e) { e.b = 5; })});
    cases.push_back({"CsvFlagLowerCase", withLine(16, "csv"), with([](Expected& e) { e.csvFlag = "csv"; })});
    cases.push_back({"CsvFlagFirstThreeBytes", withLine(16, "CSV; export"), Expected{}});
    cases.push_back({"CsvFlagLeadingBlank", withLine(16, " CSV"), with([](Expected& e) { e.csvFlag = " CS"; })});
    cases.push_back({"EndsAfterLine16", join(baseLines(), "\n", 16), with([](Expected& e) { e.csvFlag = ""; })});
    cases.push_back({"EndsAfterLine16WithoutLineEnd",
                     join(baseLines(), "\n", 16).substr(0, join(baseLines(), "\n", 16).size() - 1),
                     with([](Expected& e) { e.csvFlag = ""; })});
    cases.push_back({"EndsRightAfterLine11", join(baseLines(), "\n", 11), std::nullopt});
    cases.push_back({"EmptyFile", "", std::nullopt});
    {
        // An empty line before a number line is passed over.
        auto lines = baseLines();
        lines.insert(lines.begin() + 2, "   ");
        cases.push_back({"BlankLineBeforeANumberIsPassedOver", join(lines, "\n", 18), Expected{}});
    }
    {
        // An empty line instead of a number shifts every later number one line down.
        auto lines = baseLines();
        lines[2] = "";
        cases.push_back({"EmptyLineInPlaceOfANumber", join(lines), std::nullopt});
    }
    cases.push_back({"CtrlZEndsTheTextBeforeTheFlag",
                     join(baseLines(), "\n", 16) + "\x1a"
                                                   "CSV\n",
                     with([](Expected& e) { e.csvFlag = ""; })});
    cases.push_back({"CtrlZBeforeANumber",
                     join(baseLines(), "\n", 5) + "\x1a"
                                                  "1200\n",
                     std::nullopt});
    cases.push_back({"CtrlZAfterBlanksBeforeANumber", join(baseLines(), "\n", 5) + "  \n\x1a", std::nullopt});
    {
        const std::string file = join(baseLines());
        const std::size_t line6 = join(baseLines(), "\n", 5).size();
        cases.push_back({"TheFirstOfTwoCtrlZEndsTheText", file.substr(0, line6) + "\x1a" + file.substr(line6) + "\x1a",
                         std::nullopt});
    }
    // Only the real end of the file lets blanks read as a number 0, not a Ctrl-Z.
    cases.push_back({"BlanksThenCtrlZAtTheLastNumber", join(baseLines(), "\n", 15) + "\n\x1a", std::nullopt});
    cases.push_back({"CtrlZInsideTheTitle", withLine(0, "Tra\x1aVE"), std::nullopt});
    cases.push_back({"LongDigitRunIsInvalid", withLine(1, std::string(100000, '9')), std::nullopt});
    return cases;
}

}  // namespace

class InputReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(InputReader, ReadsTheFieldsOrFailsWithInvalidInput)
{
    const ReaderCase& c = GetParam();
    if (!c.expected) {
        EXPECT_EQ(test::runErrorOf([&c] { parseInputData(c.bytes); }), "Invalid input");
        return;
    }
    const SectionData d = parseInputData(c.bytes);
    EXPECT_EQ(d.title, c.expected->title);
    EXPECT_EQ(d.b, c.expected->b);
    EXPECT_EQ(d.H, c.expected->H);
    EXPECT_EQ(d.scaleN, c.expected->scaleN);
    EXPECT_EQ(d.alpha_c, c.expected->alpha_c);
    EXPECT_EQ(d.csvFlag, c.expected->csvFlag);
}

INSTANTIATE_TEST_SUITE_P(Bytes, InputReader, testing::ValuesIn(readerCases()),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(InputFile, TheReferenceFileWithItsCommentsReadsAsTheReferenceSection)
{
    EXPECT_EQ(readInputFile(test::dataFile("reference.txt")), test::referenceSection());
}

TEST(InputFile, AllFifteenNumbersGoToTheirFieldsInFileOrder)
{
    const SectionData d = parseInputData(join(baseLines(), "\r\n"));
    const long double expected[] = {400, 600, 45, 55, 1200, 2000, 450, 35, -1200, 250, 5, 1, -0.0035L, 0.01L, 0.85L};
    const long double actual[] = {d.b,   d.H,   d.c1,     d.c2,     d.As1,    d.As2,    d.fyk,    d.Rck,
                                  d.Nsd, d.Msd, d.scaleN, d.scaleM, d.eps_cu, d.eps_su, d.alpha_c};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "number " << i + 1;
}

TEST(InputFile, InfinitiesAndNanReadWithoutError)
{
    const SectionData d = parseInputData(withLine(1, "-Inf"));
    EXPECT_TRUE(std::isinf(d.b) && d.b < 0);
    EXPECT_TRUE(std::isnan(parseInputData(withLine(2, "NaN")).H));
}

// The message and the file of the UnopenableInput that reading fileName throws.
std::pair<std::string, std::string> unopenable(const std::string& fileName)
{
    try {
        readInputFile(fileName);
    } catch (const UnopenableInput& error) {
        return {error.what(), error.file()};
    }
    return {"no error", {}};
}

TEST(InputFile, MissingFileFolderAndDeviceCannotBeOpened)
{
    test::ScratchDirectory dir;
    std::filesystem::create_directory("cartella");
    const std::string missing = "Il file indicato non esiste, controllare e riprovare.";
    EXPECT_EQ(unopenable("assente.txt"), std::pair(missing, std::string("assente.txt")));
    EXPECT_EQ(unopenable("cartella"), std::pair(missing + " (è una cartella)", std::string("cartella")));
    EXPECT_EQ(unopenable("/dev/null"), std::pair(missing + " (è un dispositivo)", std::string("/dev/null")));
    EXPECT_EQ(unopenable(" ").first, missing);
    EXPECT_EQ(unopenable(std::string("a\0b", 3)).first, missing);
}

TEST(InputFile, NameIsTakenExactlyAsTyped)
{
    test::ScratchDirectory dir;
    test::writeBytes(" dati.txt", join(baseLines()));
    EXPECT_THROW(readInputFile("dati.txt"), UnopenableInput);
    EXPECT_EQ(readInputFile(" dati.txt").b, 400);
}

namespace {

// Serves text, then endless lines of 'x' without a line end, counting the requests.
struct EndlessSource {
    std::string text;
    int requests = 0;

    std::size_t operator()(char* dest, std::size_t capacity)
    {
        if (++requests > 100)
            throw std::runtime_error("read far past the end of the data");
        if (requests == 1) {
            const std::size_t n = std::min(capacity, text.size());
            std::copy_n(text.data(), n, dest);
            return n;
        }
        std::fill_n(dest, capacity, 'x');
        return capacity;
    }
};

}  // namespace

TEST(InputFile, ReadingStopsAfterLineSeventeen)
{
    EndlessSource source{test::inputFileText()};
    TextReader reader(std::ref(source));
    const SectionData data = parseInputData(reader);
    EXPECT_EQ(data.csvFlag, "CSV");
    EXPECT_EQ(data, parseInputData(test::inputFileText()));
    EXPECT_EQ(source.requests, 1);
}

TEST(InputFile, AnErrorCarriesTheLineWhereTheNumberStarts)
{
    const auto lineOf = [](const std::string& bytes) {
        try {
            parseInputData(bytes);
        } catch (const RunError& error) {
            return error.line();
        }
        return 0LL;
    };
    EXPECT_EQ(lineOf(test::inputFileText({{12, "5x"}})), 12);
    // LF, CR and CR LF each end one line; the number after two empty lines is on line 5.
    EXPECT_EQ(lineOf("t\n400\r600\r\n\n\nbad\n"), 6);
    EXPECT_EQ(lineOf("t\n400\n"), 3);  // the file ended on line 3
}

TEST(InputFile, ARunErrorFromAFileNamesIt)
{
    test::ScratchDirectory dir;
    test::writeBytes("dati.txt", test::inputFileText({{7, "2000mm"}}));
    try {
        readInputFile("dati.txt");
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), "dati.txt");
        EXPECT_EQ(error.line(), 7);
        EXPECT_STREQ(error.what(), "Invalid input");
    }
}
