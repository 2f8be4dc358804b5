#pragma once

#include <filesystem>
#include <string>

namespace verdalix::test {

// A fresh temporary directory made the working directory for one test; the previous
// working directory comes back and the directory is removed at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
std::string dataFile(const std::string& name);

}  // namespace verdalix::test
