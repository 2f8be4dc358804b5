#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// A file created or truncated for writing in pieces, for output too large to build in
// memory first. Opening never waits, as writeWholeFile; creation, every write and the
// close are checked, and the first failure throws RunError naming the file.
class FileWriter {
public:
    explicit FileWriter(std::string path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(std::string_view bytes);
    void close();

    const std::string& path() const { return m_path; }
    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace verdalix
