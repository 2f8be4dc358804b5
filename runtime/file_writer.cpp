#include "runtime/file_writer.h"

#include <cerrno>

#include "runtime/io_errors.h"
#include "runtime/run_error.h"
#include "runtime/system_calls.h"

namespace verdalix {
namespace {

[[noreturn]] void throwWriteError(int err, const std::string& path)
{
    throw RunError(ioErrorMessage(err, IoDirection::Write), path);
}

}  // namespace

int openForWriting(const std::string& path)
{
    // sys::kNoWait keeps open() from waiting for the reader of a named pipe; the writes
    // that follow block as usual.
    const int fd = sys::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | sys::kCloseOnExec | sys::kNoWait, 0666);
    if (fd < 0)
        throwWriteError(errno, path);
    if (sys::clearNoWait(fd) != 0) {
        const int err = errno;
        sys::close(fd);
        throwWriteError(err, path);
    }
    return fd;
}

void writeAll(int fd, std::string_view bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const sys::ssize_t put = sys::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throwWriteError(errno, path);
        }
        done += static_cast<std::size_t>(put);
    }
}

void closeWritten(int fd, const std::string& path)
{
    if (sys::close(fd) != 0)
        throwWriteError(errno, path);
}

FileWriter::FileWriter(std::string path) : m_path(std::move(path)), m_fd(openForWriting(m_path)) {}

FileWriter::~FileWriter()
{
    if (m_fd >= 0)
        sys::close(m_fd);
}

void FileWriter::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0)
        closeWritten(fd, m_path);
}

}  // namespace verdalix
