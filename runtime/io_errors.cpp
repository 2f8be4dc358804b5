#include "runtime/io_errors.h"

#include <cerrno>

#include "runtime/run_error.h"

namespace verdalix {

std::string ioErrorMessage(int err, IoDirection direction)
{
    switch (err) {
    case ENOENT:
        // A file being created is missing only when a folder on its path is.
        return direction == IoDirection::Write ? messages::kPathNotFound : messages::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return messages::kPathNotFound;
    case EMFILE:
    case ENFILE:
        return messages::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case ENXIO:
        return messages::kAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return messages::kDiskFull;
    case ENOMEM:
        return messages::kOutOfMemory;
    default:
        return direction == IoDirection::Read ? messages::kDiskRead : messages::kDiskWrite;
    }
}

void throwIoError(int err, IoDirection direction) { throw RunError(ioErrorMessage(err, direction)); }

}  // namespace verdalix
