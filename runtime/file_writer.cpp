#include "runtime/file_writer.h"

#include <cerrno>

#include "runtime/io_errors.h"
#include "runtime/run_error.h"
#include "runtime/system_calls.h"

namespace verdalix {

FileWriter::FileWriter(std::string path) : m_path(std::move(path))
{
    // kNoWait keeps open() from waiting for the reader of a named pipe.
    const int fd = sys::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | sys::kCloseOnExec | sys::kNoWait, 0666);
    if (fd < 0)
        throw RunError(ioErrorMessage(errno, IoDirection::Write), m_path);
    if (sys::clearNoWait(fd) != 0) {
        const int err = errno;
        sys::close(fd);
        throw RunError(ioErrorMessage(err, IoDirection::Write), m_path);
    }
    m_fd = fd;
}

FileWriter::~FileWriter()
{
    if (m_fd >= 0)
        sys::close(m_fd);
}

void FileWriter::write(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const sys::ssize_t put = sys::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw RunError(ioErrorMessage(errno, IoDirection::Write), m_path);
        }
        done += static_cast<std::size_t>(put);
    }
}

void FileWriter::close()
{
    const int fd = m_fd;
    m_fd = -1;
    // Some file systems report a full disk or quota only at close.
    if (fd >= 0 && sys::close(fd) != 0)
        throw RunError(ioErrorMessage(errno, IoDirection::Write), m_path);
}

}  // namespace verdalix
