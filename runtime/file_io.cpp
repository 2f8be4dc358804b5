#include "runtime/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/io_errors.h"

namespace verdalix {
namespace {

// The errno of the failed call is taken before close can change it.
[[noreturn]] void closeAndThrow(int fd, IoDirection direction)
{
    const int err = errno;
    ::close(fd);
    throwIoError(err, direction);
}

}  // namespace

FileContents readWholeFile(const std::string& path)
{
    FileContents result;
    if (path.find('\0') != std::string::npos) {
        result.openError = ENOENT;
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.openError = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        result.openError = EISDIR;
        return result;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            closeAndThrow(fd, IoDirection::Read);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (::close(fd) != 0)
        throwIoError(errno, IoDirection::Read);
    result.bytes = std::move(bytes);
    return result;
}

void writeWholeFile(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throwIoError(errno, IoDirection::Write);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            closeAndThrow(fd, IoDirection::Write);
        }
        done += static_cast<std::size_t>(put);
    }
    // Some file systems report a full disk or quota only at close.
    if (::close(fd) != 0)
        throwIoError(errno, IoDirection::Write);
}

}  // namespace verdalix
