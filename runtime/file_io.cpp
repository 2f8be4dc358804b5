#include "runtime/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "runtime/file_writer.h"
#include "runtime/io_errors.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

// O_NONBLOCK keeps open() from waiting for the other end of a named pipe; the reads
// and writes that follow block as usual.
bool clearNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

FileReader::FileReader(const std::string& path)
{
    if (path.find('\0') != std::string::npos) {
        m_openError = ENOENT;
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    struct stat info {};
    int refused = 0;
    if (::fstat(fd, &info) != 0)
        refused = errno;
    else if (S_ISDIR(info.st_mode))
        refused = EISDIR;
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        refused = EACCES;
    else if (!clearNonBlocking(fd))
        refused = errno;
    if (refused != 0) {
        ::close(fd);
        m_openError = refused;
        return;
    }
    m_fd = fd;
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileReader::read(char* dest, std::size_t capacity)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, dest, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throwIoError(errno, IoDirection::Read);
    }
}

std::size_t FileReader::read(char* dest, std::size_t capacity, const WakeSignal& wake)
{
    if (wake.descriptor() >= 0) {
        pollfd waits[2] = {{m_fd, POLLIN, 0}, {wake.descriptor(), POLLIN, 0}};
        for (;;) {
            if (::poll(waits, 2, -1) >= 0)
                break;
            if (errno != EINTR)
                throwIoError(errno, IoDirection::Read);
        }
        if ((waits[1].revents & POLLIN) != 0)
            return 0;
    }
    return read(dest, capacity);
}

WakeSignal::WakeSignal()
{
    // Without a pipe the reader only waits as before.
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        m_fds[0] = m_fds[1] = -1;
}

WakeSignal::~WakeSignal()
{
    for (const int fd : m_fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

void WakeSignal::raise()
{
    if (m_fds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t put = ::write(m_fds[1], &byte, 1);
    }
}

void FileReader::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        throwIoError(errno, IoDirection::Read);
}

void writeWholeFile(const std::string& path, std::string_view bytes)
{
    FileWriter file(path);
    file.write(bytes);
    file.close();
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool sameFileName(const std::string& a, const std::string& b)
{
    if (sameFile(a, b))
        return true;
    // Absolute first: a relative name of which nothing exists would stay relative.
    const auto resolved = [](const std::string& name) {
        std::error_code failed;
        std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(name, failed), failed);
        return failed ? std::filesystem::path() : path;
    };
    const std::filesystem::path first = resolved(a);
    return !first.empty() && first == resolved(b);
}

void removeFileOnly(const std::string& path)
{
    // unlink() never removes a folder, unlike remove().
    ::unlink(path.c_str());
}

}  // namespace verdalix
