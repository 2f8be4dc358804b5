#pragma once

#include <string>
#include <string_view>

namespace verdalix {

// The descriptor of path created or truncated for writing. Opening never waits: a named
// pipe without a reader is "Access denied". A failure throws RunError naming path.
int openForWriting(const std::string& path);

// Writes every byte to fd, again after an interrupted call. A failure throws RunError
// ("Disk Full", ...) naming path.
void writeAll(int fd, std::string_view bytes, const std::string& path);

// Closes fd with a check: some file systems report a full disk or quota only then.
void closeWritten(int fd, const std::string& path);

// A file created or truncated for writing in pieces, for output too large to build in
// memory first. Opening never waits, as writeWholeFile; creation, every write and the
// close are checked, and the first failure throws RunError naming the file.
class FileWriter {
public:
    explicit FileWriter(std::string path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(std::string_view bytes) { writeAll(m_fd, bytes, m_path); }
    void close();

    const std::string& path() const { return m_path; }
    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace verdalix
