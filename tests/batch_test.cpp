#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "app/batch.h"
#include "app/workflow.h"
#include "output/domain_files.h"
#include "output/workbook.h"
#include "reference_section.h"
#include "test_support.h"
#include "workbook_reader.h"

using namespace verdalix;
namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real program in the working directory, without a display; environment
// holds extra NAME=value words, and a run longer than 20 s is ended.
ProgramRun runProgram(const std::string& arguments, const std::string& environment = "",
                      const std::string& standardOutput = "stdout.txt")
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                                " timeout 20 '" + std::string(VERDALIX_EXECUTABLE) + "' " + arguments + " >" +
                                standardOutput + " 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (fs::exists("stdout.txt"))
        run.out = test::readBytes("stdout.txt");
    run.err = test::readBytes("stderr.txt");
    fs::remove("stdout.txt");
    fs::remove("stderr.txt");
    return run;
}

std::string lines(std::initializer_list<std::string> texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + "\n";
    return joined;
}

class Batch : public testing::Test {
protected:
    test::ScratchDirectory dir;
};

}  // namespace

TEST_F(Batch, AnInsidePointRunsAllStepsAndExitsZero)
{
    test::writeBytes("dati.txt", test::inputFileText());
    const ProgramRun run = runProgram("--batch dati.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, lines({texts::kFileRead, texts::kCsvWillBeWritten, texts::kPointInside}));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test::readBytes(kCsvFileName), test::readBytes(test::dataFile("reference.csv")));
    EXPECT_EQ(test::readBytes(kExchangeFileName), test::readBytes(test::dataFile("reference.tmp")));
}

TEST_F(Batch, AnOutsidePointIsIgnoredAndExitsOne)
{
    test::writeBytes("dati.txt", test::inputFileText({{10, "2000"}, {17, "no"}}));
    const ProgramRun run = runProgram("--batch dati.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, lines({texts::kFileRead, texts::kCsvWillNotBeWritten}));
    EXPECT_EQ(run.err, lines({texts::kPointOutside}));
    EXPECT_TRUE(fs::exists(kExchangeFileName));
    EXPECT_FALSE(fs::exists(kCsvFileName));
}

struct FailureCase {
    const char* name;
    std::string input;    // written to dati.txt unless empty
    const char* prepare;  // "csv-folder", "full-exchange", "input-folder", "empty-input" or ""
    const char* arguments;
    const char* message;  // standard error
};

std::string randomBytes()
{
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return "\x89PNG\r\n" + bytes;
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BatchFailure : public Batch, public testing::WithParamInterface<FailureCase> {};

TEST_P(BatchFailure, ExitsTwoWithTheMessageOnStandardError)
{
    const FailureCase& c = GetParam();
    if (!c.input.empty())
        test::writeBytes("dati.txt", c.input);
    if (std::string(c.prepare) == "csv-folder")
        fs::create_directory(kCsvFileName);
    if (std::string(c.prepare) == "input-folder")
        fs::create_directory("cartella");
    if (std::string(c.prepare) == "empty-input")
        test::writeBytes("vuoto.txt", "");
    if (std::string(c.prepare) == "full-exchange")
        fs::create_symlink("/dev/full", kExchangeFileName);
    const ProgramRun run = runProgram(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (std::string(c.prepare) == "csv-folder") {
        EXPECT_FALSE(fs::exists(kExchangeFileName));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BatchFailure,
    testing::Values(
        FailureCase{"MissingFile", "", "", "--batch assente.txt",
                    "verdalix: assente.txt: Il file indicato non esiste, controllare e riprovare.\n"},
        FailureCase{"InvalidInput", test::inputFileText({{5, "55mm"}}), "", "--batch dati.txt",
                    "verdalix: dati.txt:5: Invalid input.\n"},
        FailureCase{"InputIsAFolder", "", "input-folder", "--batch cartella", "Il file indicato non esiste"},
        FailureCase{"EmptyFile", "", "empty-input", "--batch vuoto.txt", "verdalix: vuoto.txt:1: Invalid input.\n"},
        FailureCase{"EndlessDevice", "", "", "--batch /dev/zero",
                    "verdalix: /dev/zero: Il file indicato non esiste, controllare e riprovare.\n"},
        FailureCase{"RandomBytes", randomBytes(), "", "--batch dati.txt", "Invalid input.\n"},
        FailureCase{"TenMegabytesInOneLine", std::string(10 << 20, 'x'), "", "--batch dati.txt", "Invalid input.\n"},
        FailureCase{"HundredThousandDigits", test::inputFileText({{2, std::string(100000, '4')}}), "",
                    "--batch dati.txt", "Invalid input.\n"},
        FailureCase{"InfiniteStrength", test::inputFileText({{8, "Inf"}}), "", "--batch dati.txt",
                    "Invalid floating point operation.\n"},
        FailureCase{"NanPicture", test::inputFileText({{9, "NaN"}}), "", "--batch dati.txt --png a.png",
                    "Invalid floating point operation.\n"},
        FailureCase{"ArithmeticError", test::inputFileText({{3, "55"}}), "", "--batch dati.txt",
                    "verdalix: Division by zero.\n"},
        FailureCase{"CsvCannotBeCreated", test::inputFileText(), "csv-folder", "--batch dati.txt",
                    "verdalix: Dati Dominio N-M.csv: Access denied.\n"},
        FailureCase{"DiskFull", test::inputFileText(), "full-exchange", "--batch dati.txt",
                    "verdalix: outtemp.tmp: Disk Full.\n"},
        FailureCase{"UnknownOption", "", "", "--batch dati.txt --frobnicate",
                    "verdalix: opzione sconosciuta: --frobnicate\nUso: verdalix"},
        FailureCase{"BatchWithoutFile", "", "", "--batch", "Uso: verdalix"},
        FailureCase{"BadSize", test::inputFileText(), "", "--batch dati.txt --png a.png --size 10by10", "Uso:"},
        FailureCase{"PictureInAMissingFolder", test::inputFileText(), "", "--batch dati.txt --png nowhere/a.png",
                    "Path not found.\n"},
        FailureCase{"PictureUnderAFile", test::inputFileText(), "", "--batch dati.txt --png dati.txt/a.png",
                    "Path not found.\n"},
        FailureCase{"WorkbookInAMissingFolder", test::inputFileText(), "", "--batch dati.txt --xlsx nowhere/w.xlsx",
                    "verdalix: nowhere/w.xlsx: Path not found.\n"},
        FailureCase{"ReportInAMissingFolder", test::inputFileText(), "", "--batch dati.txt --report nowhere/r.pdf",
                    "verdalix: nowhere/r.pdf: Path not found.\n"},
        FailureCase{"ZeroScalePicture", test::inputFileText({{13, "0"}}), "", "--batch dati.txt --png a.png",
                    "Division by zero.\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Batch, NotANumberRunsThroughAllStepsAsAnOutsidePoint)
{
    test::writeBytes("dati.txt", test::inputFileText({{9, "nan"}}));
    const ProgramRun run = runProgram("--batch dati.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, lines({texts::kPointOutside}));
    const std::string exchange = test::readBytes(kExchangeFileName);
    // Rck NaN reaches the nodes with concrete (3 to 11); node 1 has only steel.
    EXPECT_EQ(exchange.substr(0, 42), std::string(11, ' ') + "-1200.000" + std::string(13, ' ') + "250.000\r\n");
    EXPECT_EQ(exchange.substr(42, 42), std::string(12, ' ') + "1252.174" + std::string(14, ' ') + "72.000\r\n");
    EXPECT_EQ(exchange.substr(3 * 42, 42), std::string(17, ' ') + "Nan" + std::string(17, ' ') + "Nan\r\n");
}

TEST_F(Batch, HelpAndVersionExitZero)
{
    const ProgramRun help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--batch FILE"), std::string::npos);
    const ProgramRun version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("verdalix ", 0), 0u);
}

TEST_F(Batch, ThePictureIsWrittenWithoutADisplay)
{
    test::writeBytes("dati.txt", test::inputFileText({{11, "100"}}));
    const ProgramRun run = runProgram("--batch dati.txt --png dominio.png --size 640x480");
    ASSERT_EQ(run.status, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load("dominio.png"));
    EXPECT_EQ(image.size(), QSize(640, 480));
    EXPECT_EQ(image.pixelColor(100, 227), QColor(0, 0, 255));  // N axis, origin at (459, 227)
    EXPECT_EQ(image.pixelColor(459, 400), QColor(0, 0, 255));  // M axis
    EXPECT_EQ(image.pixelColor(219, 120), QColor(0, 128, 0));  // design cross at (219, 127)
    EXPECT_EQ(image.pixelColor(630, 470), QColor(0, 0, 0));
}

TEST_F(Batch, TheExamplePictureIsFullHdWithItsAxesAndDesignPoint)
{
    fs::copy_file(VERDALIX_EXAMPLE, "esempio.txt");
    const ProgramRun run = runProgram("--batch esempio.txt --png dominio.png");
    ASSERT_EQ(run.status, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load("dominio.png"));
    // 1920 x 1080: extents 1894 x 1054, origin (1419, 527); scales 5 and 1.25.
    EXPECT_EQ(image.size(), QSize(1920, 1080));
    EXPECT_EQ(image.pixelColor(100, 527), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1419, 1000), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1179, 320), QColor(0, 128, 0));  // design point (1179, 327)
    EXPECT_EQ(image.pixelColor(1900, 1070), QColor(0, 0, 0));
}

// Fitted: scaleN 4956.049 / 428.3 and scaleM 581.534 / 204.3 put the design point
// (-1200, 250) at (459 - 104, 227 - 88).
TEST_F(Batch, AFittedPictureMovesTheDesignPointAndKeepsTheExchangeFile)
{
    test::writeBytes("dati.txt", test::inputFileText());
    const ProgramRun run = runProgram("--batch dati.txt --png dominio.png --size 640x480 --fit");
    ASSERT_EQ(run.status, 0) << run.err;
    QImage image;
    ASSERT_TRUE(image.load("dominio.png"));
    EXPECT_EQ(image.pixelColor(355, 132), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(348, 139), QColor(0, 128, 0));
    EXPECT_EQ(test::readBytes(kExchangeFileName), test::readBytes(test::dataFile("reference.tmp")));
}

TEST_F(Batch, ADrawingErrorWritesNoPicture)
{
    test::writeBytes("dati.txt", test::inputFileText({{12, "0"}}));
    const ProgramRun run = runProgram("--batch dati.txt --png dominio.png");
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(fs::exists("dominio.png"));
}

// Qt sets the user's locale for the picture, before the workbook is written.
TEST_F(Batch, TheWorkbookUnderAnItalianLocaleHoldsTheCellsOfTheCalculation)
{
    test::writeBytes("dati.txt", test::inputFileText());
    const ProgramRun run = runProgram("--batch dati.txt --png a.png --size 64x48 --xlsx w.xlsx", "LC_ALL=it_IT.UTF-8");
    ASSERT_EQ(run.status, 0) << run.err;
    writeWorkbook(calculateResults("dati.txt", test::referenceSection()), "direct.xlsx");
    const test::WorkbookContent written = test::readWorkbook("w.xlsx");
    EXPECT_EQ(written.cells, test::readWorkbook("direct.xlsx").cells);
    EXPECT_EQ(written.cells.at("Dominio N-M!B4").value, "1252.173913043478");
}

TEST_F(Batch, TwoReportsWithTheSameSourceDateEpochHaveTheSameText)
{
    test::writeBytes("dati.txt", test::inputFileText());
    for (const char* name : {"a.pdf", "b.pdf"}) {
        const ProgramRun run =
            runProgram(std::string("--batch dati.txt --report ") + name, "SOURCE_DATE_EPOCH=1700000000");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    ASSERT_EQ(std::system("pdftotext a.pdf a.txt && pdftotext b.pdf b.txt"), 0);
    const std::string text = test::readBytes("a.txt");
    EXPECT_EQ(text, test::readBytes("b.txt"));
    EXPECT_NE(text.find("Data: 14/11/2023"), std::string::npos);  // 2023-11-14 22:13:20 UTC
    EXPECT_NE(text.find("File di input: dati.txt"), std::string::npos);
}

TEST_F(Batch, OneRunWritesTheReportTheWorkbookAndTheFittedPicture)
{
    fs::copy_file(VERDALIX_EXAMPLE, "esempio.txt");
    const ProgramRun run = runProgram("--batch esempio.txt --report r.pdf --xlsx w.xlsx --png p.png --fit");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::readBytes("r.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(test::readBytes("w.xlsx").substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(test::readBytes("p.png").substr(0, 6), "\x89PNG\r\n");
}

TEST(CommandLine, ParsesTheBatchOptions)
{
    CommandLine line =
        parseCommandLine({"--batch", "f.txt", "--png", "p.png", "--size", "800x600", "--xlsx", "w.xlsx"});
    ASSERT_EQ(line.kind, CommandKind::Batch);
    EXPECT_EQ(line.batch.xlsxFile, "w.xlsx");
    EXPECT_FALSE(line.batch.fit);
    EXPECT_EQ(line.batch.inputFile, "f.txt");
    EXPECT_EQ(line.batch.pngFile, "p.png");
    EXPECT_EQ(line.batch.width, 800);
    EXPECT_EQ(line.batch.height, 600);
    EXPECT_FALSE(isCommandLineRun({}));
    EXPECT_EQ(parseCommandLine({"--batch", "f", "--size", "800x600"}).kind, CommandKind::UsageError);
    EXPECT_EQ(parseCommandLine({"--batch", "f", "--png", "p", "--size", "0x600"}).kind, CommandKind::UsageError);
    EXPECT_EQ(parseCommandLine({"--batch", "f", "--png"}).kind, CommandKind::UsageError);
    line = parseCommandLine({"--batch", "f.txt", "--report", "r.pdf", "--fit"});
    ASSERT_EQ(line.kind, CommandKind::Batch);
    EXPECT_EQ(line.batch.reportFile, "r.pdf");
    EXPECT_TRUE(line.batch.fit);
}

namespace {

// One real process: prepare runs in the scratch directory first (a shell command),
// then the program with the environment and arguments.
struct ProcessCase {
    const char* name;
    const char* prepare;
    const char* environment;
    const char* arguments;
    const char* standardOutput;  // where standard output goes
    int status;
    std::string err;        // exact standard error
    const char* file;       // a file that must exist afterwards, or ""
    std::string fileStart;  // its first bytes
    const char* absent;     // a file that must not exist afterwards, or ""
};

void PrintTo(const ProcessCase& c, std::ostream* os) { *os << c.name; }

class BatchProcess : public Batch, public testing::WithParamInterface<ProcessCase> {};

const std::string kPng = "\x89PNG\r\n";
const std::string kJpeg = "\xFF\xD8\xFF";

}  // namespace

TEST_P(BatchProcess, GivesTheStatusTheMessagesAndTheFiles)
{
    const ProcessCase& c = GetParam();
    test::writeBytes("dati.txt", test::inputFileText());
    if (*c.prepare != '\0') {
        ASSERT_EQ(std::system(c.prepare), 0) << c.prepare;
    }
    const ProgramRun run = runProgram(c.arguments, c.environment, c.standardOutput);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (*c.file != '\0') {
        ASSERT_TRUE(fs::exists(c.file)) << c.file;
        EXPECT_EQ(test::readBytes(c.file).substr(0, c.fileStart.size()), c.fileStart);
    }
    if (*c.absent != '\0') {
        EXPECT_FALSE(fs::exists(c.absent)) << c.absent;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BatchProcess,
    testing::Values(
        ProcessCase{"OptionsInAnyOrder", "", "", "--png a.png --batch dati.txt", "stdout.txt", 0, "", "a.png", kPng,
                    ""},
        ProcessCase{"ValuesAfterAnEqualsSign", "", "", "--batch=dati.txt --png=a.png --size=64x48", "stdout.txt", 0, "",
                    "a.png", kPng, ""},
        ProcessCase{"DoubleDashEndsTheOptions", "cp dati.txt ./-dati.txt", "", "--batch -- -dati.txt", "stdout.txt", 0,
                    "", "outtemp.tmp", "", ""},
        ProcessCase{"HelpAnywhereWins", "", "", "--batch dati.txt --frobnicate --help", "stdout.txt", 0, "", "", "",
                    "outtemp.tmp"},
        ProcessCase{"HelpIntoAFullDisk", "", "", "--help", "/dev/full", 2,
                    "verdalix: errore di scrittura sullo standard output: No space left on device\n", "", "", ""},
        ProcessCase{"BatchIntoAFullDisk", "", "", "--batch dati.txt", "/dev/full", 2,
                    "verdalix: errore di scrittura sullo standard output: No space left on device\n", "outtemp.tmp", "",
                    ""},
        ProcessCase{"ErrorNamesTheLineOfTheNumber", "sed -i '12s/.*/5x/' dati.txt", "", "--batch dati.txt",
                    "stdout.txt", 2, "verdalix: dati.txt:12: Invalid input.\n", "", "", "outtemp.tmp"},
        ProcessCase{"FileEndingEarlyNamesItsLastLine", "head -n 9 dati.txt > corto.txt", "", "--batch corto.txt",
                    "stdout.txt", 2, "verdalix: corto.txt:10: Invalid input.\n", "", "", "outtemp.tmp"},
        ProcessCase{"PipeWithoutAWriterDoesNotWait", "rm dati.txt && mkfifo dati.txt", "", "--batch dati.txt",
                    "stdout.txt", 2, "verdalix: dati.txt:1: Invalid input.\n", "", "", "outtemp.tmp"},
        ProcessCase{"PipeWithDataIsRead", "", "", "--batch /dev/stdin <dati.txt", "stdout.txt", 0, "", "outtemp.tmp",
                    "", ""},
        ProcessCase{"ExchangePipeWithoutAReaderDoesNotWait", "mkfifo outtemp.tmp", "", "--batch dati.txt", "stdout.txt",
                    2, "verdalix: outtemp.tmp: Access denied.\n", "", "", ""},
        ProcessCase{"PictureNeedsNoDisplayWhateverThePlatform", "", "QT_QPA_PLATFORM='wayland;xcb'",
                    "--batch dati.txt --png a.png --size 64x48", "stdout.txt", 0, "", "a.png", kPng, ""},
        ProcessCase{"PictureFormatFollowsTheSuffix", "", "", "--batch dati.txt --png a.JPG --size 64x48", "stdout.txt",
                    0, "", "a.JPG", kJpeg, ""},
        ProcessCase{"UnknownPictureSuffixIsAUsageErrorBeforeAnyWork", "", "", "--batch dati.txt --png a.xyz",
                    "stdout.txt", 2, "verdalix: formato d'immagine sconosciuto: xyz\n" + usageText(), "", "",
                    "outtemp.tmp"},
        ProcessCase{"QtKeepsQuietWithoutXdgRuntimeDir", "", "-u XDG_RUNTIME_DIR",
                    "--batch dati.txt --png a.png --size 64x48", "stdout.txt", 0, "", "a.png", kPng, ""},
        ProcessCase{"WindowsWithoutADisplaySayWhy", "", "", "-style fusion", "stdout.txt", 2, noDisplayText(), "", "",
                    ""},
        ProcessCase{"WindowsTakeOneFileName", "", "QT_QPA_PLATFORM=offscreen", "-style fusion a.txt b.txt",
                    "stdout.txt", 2, "verdalix: un solo file di input, non anche b.txt\n" + usageText(), "", "", ""}),
    [](const testing::TestParamInfo<ProcessCase>& info) { return std::string(info.param.name); });
