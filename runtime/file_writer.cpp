#include "runtime/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/io_errors.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

[[noreturn]] void throwWriteError(int err, const std::string& path)
{
    throw RunError(ioErrorMessage(err, IoDirection::Write), path);
}

}  // namespace

int openForWriting(const std::string& path)
{
    // O_NONBLOCK keeps open() from waiting for the reader of a named pipe; the writes
    // that follow block as usual.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        throwWriteError(errno, path);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        throwWriteError(err, path);
    }
    return fd;
}

void writeAll(int fd, std::string_view bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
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
    if (::close(fd) != 0)
        throwWriteError(errno, path);
}

FileWriter::FileWriter(std::string path) : m_path(std::move(path)), m_fd(openForWriting(m_path)) {}

FileWriter::~FileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileWriter::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0)
        closeWritten(fd, m_path);
}

}  // namespace verdalix
