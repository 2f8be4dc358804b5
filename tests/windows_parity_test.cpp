// The Windows program against the Linux one: the same files, byte for byte, for the
// same random sections. Runs where VERDALIX_WINDOWS_PROGRAM names a command that starts
// verdalix.exe (scripts/test-windows sets it); skipped elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "random_sections.h"
#include "test_support.h"

namespace {

using namespace verdalix::test;

const char* windowsProgram()
{
    const char* program = std::getenv("VERDALIX_WINDOWS_PROGRAM");
    return program != nullptr && *program != '\0' ? program : nullptr;
}

struct Outputs {
    ProgramRun run;
    std::string csv, exchange, results;
};

Outputs runIn(const std::filesystem::path& folder, const std::string& program, const std::string& input,
              const std::string& arguments)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    writeBytes("dati.txt", input);
    Outputs outputs;
    outputs.run = runProgramCommand(program, arguments);
    for (auto [name, bytes] :
         {std::pair{"Dati Dominio N-M.csv", &outputs.csv}, std::pair{"outtemp.tmp", &outputs.exchange},
          std::pair{"risultati.csv", &outputs.results}})
        if (std::filesystem::exists(name))
            *bytes = readBytes(name);
    std::filesystem::current_path(previous);
    return outputs;
}

void expectSame(const Outputs& onLinux, const Outputs& onWindows, const std::string& what)
{
    EXPECT_EQ(onWindows.run.status, onLinux.run.status) << what;
    EXPECT_EQ(onWindows.run.out, onLinux.run.out) << what;
    EXPECT_EQ(onWindows.run.err, onLinux.run.err) << what;
    EXPECT_EQ(onWindows.csv, onLinux.csv) << what;
    EXPECT_EQ(onWindows.exchange, onLinux.exchange) << what;
    EXPECT_EQ(onWindows.results, onLinux.results) << what;
}

TEST(WindowsParity, ThreeHundredSectionsGiveTheSameFilesAsOnLinux)
{
    if (windowsProgram() == nullptr)
        GTEST_SKIP() << "VERDALIX_WINDOWS_PROGRAM is not set";
    ScratchDirectory scratch;
    SectionGenerator generator(20261217);
    for (int i = 0; i < 300; ++i) {
        const std::string input = SectionGenerator::inputFile(generator.next(), "Sezione " + std::to_string(i));
        const std::string arguments = "--batch dati.txt --exact --results risultati.csv";
        const Outputs onLinux = runIn("linux", builtProgram(), input, arguments);
        const Outputs onWindows = runIn("windows", windowsProgram(), input, arguments);
        expectSame(onLinux, onWindows, "section " + std::to_string(i) + ":\n" + input);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(WindowsParity, AScheduleOfThreeHundredRowsGivesTheSameResultsAsOnLinux)
{
    if (windowsProgram() == nullptr)
        GTEST_SKIP() << "VERDALIX_WINDOWS_PROGRAM is not set";
    ScratchDirectory scratch;
    SectionGenerator generator(17122026);
    std::string schedule = "b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd\n";
    for (int i = 0; i < 300; ++i)
        schedule += SectionGenerator::scheduleRow(generator.next());
    for (const char* folder : {"linux", "windows"}) {
        std::filesystem::create_directories(folder);
        writeBytes(std::filesystem::path(folder) / "travi.csv", schedule);
    }
    const std::string arguments = "--schedule travi.csv --exact --results risultati.csv";
    const Outputs onLinux = runIn("linux", builtProgram(), "", arguments);
    const Outputs onWindows = runIn("windows", windowsProgram(), "", arguments);
    EXPECT_FALSE(onLinux.results.empty());
    expectSame(onLinux, onWindows, "the schedule");
}

}  // namespace
