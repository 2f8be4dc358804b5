#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/replacing_file.h"
#include "test_support.h"

using namespace verdalix;
namespace fs = std::filesystem;

namespace {

class Replacing : public testing::Test {
protected:
    test::ScratchDirectory dir;

    // Every name in the folder, so that a stray temporary file shows.
    static std::vector<std::string> names(const fs::path& folder = ".")
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    static unsigned modeOf(const char* name)
    {
        struct stat info {};
        EXPECT_EQ(::stat(name, &info), 0) << name;
        return info.st_mode & 07777;
    }
};

}  // namespace

TEST_F(Replacing, ANewFileFollowsTheUmaskAndLeavesNothingElse)
{
    const mode_t previous = ::umask(027);
    replaceWholeFile("esiti.csv", "uno\n");
    ::umask(previous);
    EXPECT_EQ(test::readBytes("esiti.csv"), "uno\n");
    EXPECT_EQ(modeOf("esiti.csv"), 0640u);  // 0666 less 027
    EXPECT_EQ(names(), std::vector<std::string>{"esiti.csv"});
}

TEST_F(Replacing, AnOldFileKeepsItsPermissionBitsAndGetsTheNewBytes)
{
    test::writeBytes("esiti.csv", "vecchio, più lungo del nuovo\n");
    ASSERT_EQ(::chmod("esiti.csv", 0604), 0);
    replaceWholeFile("esiti.csv", "nuovo\n");
    EXPECT_EQ(test::readBytes("esiti.csv"), "nuovo\n");
    EXPECT_EQ(modeOf("esiti.csv"), 0604u);
    EXPECT_EQ(names(), std::vector<std::string>{"esiti.csv"});
}

TEST_F(Replacing, ALinkKeepsPointingAtItsReplacedTarget)
{
    fs::create_directory("altrove");
    test::writeBytes("altrove/esiti.csv", "vecchio\n");
    fs::create_symlink("altrove/esiti.csv", "collegamento");
    replaceWholeFile("collegamento", "nuovo\n");
    EXPECT_TRUE(fs::is_symlink("collegamento"));
    EXPECT_EQ(fs::read_symlink("collegamento"), "altrove/esiti.csv");
    EXPECT_EQ(test::readBytes("altrove/esiti.csv"), "nuovo\n");
    EXPECT_EQ(names("altrove"), std::vector<std::string>{"esiti.csv"});
}

TEST_F(Replacing, AFileWithASecondHardLinkIsWrittenInPlace)
{
    test::writeBytes("esiti.csv", "vecchio\n");
    fs::create_hard_link("esiti.csv", "copia.csv");
    replaceWholeFile("esiti.csv", "nuovo\n");
    // Replaced, the second name would still show the old bytes.
    EXPECT_EQ(test::readBytes("copia.csv"), "nuovo\n");
    EXPECT_TRUE(fs::equivalent("esiti.csv", "copia.csv"));
}

TEST_F(Replacing, ANamedPipeIsOpenedInPlaceAndStaysAPipe)
{
    ASSERT_EQ(::mkfifo("tubo", 0644), 0);
    // Without a reader the open fails at once, as for every write to a pipe.
    EXPECT_EQ(test::runErrorOf([] { replaceWholeFile("tubo", "nuovo\n"); }), "Access denied");
    EXPECT_TRUE(fs::is_fifo("tubo"));
    EXPECT_EQ(names(), std::vector<std::string>{"tubo"});
}

TEST_F(Replacing, AFileLeftUncommittedKeepsThePreviousOneAndLeavesNoTemporaryFile)
{
    test::writeBytes("esiti.csv", "vecchio\n");
    {
        ReplacingFile file("esiti.csv");
        EXPECT_FALSE(file.inPlace());
        EXPECT_NE(file.path().find("esiti.csv.part-"), std::string::npos) << file.path();
        EXPECT_EQ(test::readBytes("esiti.csv"), "vecchio\n");
        file.write("nuovo a metà");
    }
    EXPECT_EQ(test::readBytes("esiti.csv"), "vecchio\n");
    EXPECT_EQ(names(), std::vector<std::string>{"esiti.csv"});
}

TEST_F(Replacing, AFullDiskKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    fs::create_directory("disco");
    if (::mount("tmpfs", "disco", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small disk to fill: mounting a tmpfs failed (" << std::strerror(errno) << ")";
    test::writeBytes("disco/esiti.csv", "vecchio\n");
    // 200 kB cannot fit in 64 kB: the failure comes after the temporary file is made.
    const std::string message =
        test::runErrorOf([] { replaceWholeFile("disco/esiti.csv", std::string(200 * 1024, 'x')); });
    const std::string previous = test::readBytes("disco/esiti.csv");
    const std::vector<std::string> left = names("disco");
    ::umount("disco");
    EXPECT_EQ(message, "Disk Full");
    EXPECT_EQ(previous, "vecchio\n");
    EXPECT_EQ(left, std::vector<std::string>{"esiti.csv"});
}

TEST_F(Replacing, AMissingFolderIsAnErrorNamingTheTarget)
{
    try {
        replaceWholeFile("manca/esiti.csv", "nuovo\n");
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_STREQ(error.what(), "Path not found");
        EXPECT_EQ(error.file(), "manca/esiti.csv");
    }
}
