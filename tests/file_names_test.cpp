// File names and files held open by other programs, as Windows users meet them.

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/domain.h"
#include "analysis/section_analysis.h"
#include "output/calculation_results.h"
#include "output/domain_files.h"
#include "output/workbook.h"
#include "reference_section.h"
#include "runtime/file_io.h"
#include "runtime/file_paths.h"
#include "runtime/replacing_file.h"
#include "test_support.h"

namespace {

using namespace verdalix;

std::string readThroughFileReader(const std::string& name)
{
    FileReader reader(name);
    if (!reader.isOpen())
        return "not open";
    std::string bytes;
    char buffer[256];
    for (std::size_t n; (n = reader.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

// "sezione già armata.txt" in UTF-8 bytes, as the program keeps names.
const std::string kAccented = "sezione gi\xc3\xa0 armata.txt";

TEST(FileNames, AnAccentedNameIsTheSameFileForTheProgramAndForTheSystem)
{
    test::ScratchDirectory dir;
    writeWholeFile(kAccented, "dati\r\n");
    EXPECT_EQ(readThroughFileReader(kAccented), "dati\r\n");
    replaceWholeFile(kAccented, "nuovi\r\n");
#if defined(_WIN32)
    // The system sees the letter itself, U+00E0, not the UTF-8 bytes read as a code page.
    const HANDLE file = ::CreateFileW(L"sezione gi\u00e0 armata.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    DWORD got = 0;
    ::ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    ::CloseHandle(file);
    EXPECT_EQ(std::string(buffer, got), "nuovi\r\n");
#else
    EXPECT_EQ(test::readBytes(std::filesystem::path(std::u8string(u8"sezione gi\u00e0 armata.txt"))), "nuovi\r\n");
#endif
}

#if defined(_WIN32)
// A spreadsheet program holds the CSV open without sharing it: writing it is "Access
// denied", and what it holds stays as it was.
TEST(FileNames, AFileHeldOpenWithoutSharingIsAccessDeniedAndStaysAsItWas)
{
    test::ScratchDirectory dir;
    test::writeBytes("Dati Dominio N-M.csv", "vecchio");
    const HANDLE held =
        ::CreateFileW(L"Dati Dominio N-M.csv", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(test::runErrorOf([] { WriteDomainCsv(SectionData{}, DomainTable{}); }), "Access denied");
    EXPECT_EQ(test::runErrorOf([] { replaceWholeFile("Dati Dominio N-M.csv", "nuovo"); }), "Access denied");
    ::CloseHandle(held);
    EXPECT_EQ(test::readBytes("Dati Dominio N-M.csv"), "vecchio");
    // No temporary file is left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
        ++files;
    EXPECT_EQ(files, 1u);
}
#endif

// The workbook library opens its file with the C library's narrow calls, which on Windows
// read names in the code page: an accented name must still give that very file, whole,
// in an accented folder too, and nothing beside it.
TEST(FileNames, AWorkbookWithAnAccentedNameInAnAccentedFolderIsWrittenUnderThatName)
{
    test::ScratchDirectory dir;
    const std::filesystem::path folder(std::u8string(u8"Lavori gi\u00e0"));
    std::filesystem::create_directory(folder);
    const std::string name = "Lavori gi\xC3\xA0/cartella \xC3\xB9.xlsx";
    writeWorkbook(calculateResults("dati.txt", analyseSection(test::referenceSection())), name);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string utf8 = entry.path().filename().u8string();
        names.emplace_back(utf8.begin(), utf8.end());
    }
    EXPECT_EQ(names, std::vector<std::string>{"cartella \xC3\xB9.xlsx"});
    const std::string bytes = readThroughFileReader(name);
    EXPECT_EQ(bytes.substr(0, 2), "PK") << "a zip";
}

TEST(FileNames, APathSplitsAtItsLastFolderSeparatorWithRootsKept)
{
    struct Case {
        const char* path;
        bool windows;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"sezione.txt", false, "", "sezione.txt"},
        {"../progetti/a b/trave.txt", false, "../progetti/a b", "trave.txt"},
        {"/trave.txt", false, "/", "trave.txt"},
        {"dati\\trave.txt", false, "", "dati\\trave.txt"},
        {"C:\\Lavori\\Ponte\\trave.txt", true, "C:\\Lavori\\Ponte", "trave.txt"},
        {"C:\\trave.txt", true, "C:\\", "trave.txt"},
        {"D:/dati/trave.txt", true, "D:/dati", "trave.txt"},
        {"dati/sub\\trave.txt", true, "dati/sub", "trave.txt"},
        {"C:trave.txt", true, "", "C:trave.txt"},
        {"\\\\server\\quota\\trave.txt", true, "\\\\server\\quota", "trave.txt"},
    };
    for (const Case& c : cases) {
        const FolderAndName parts = splitFolder(c.path, c.windows ? "/\\" : "/", c.windows);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

}  // namespace
