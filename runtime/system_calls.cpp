#include "runtime/system_calls.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/statvfs.h>
#endif

namespace verdalix::sys {

#if defined(_WIN32)
std::uint64_t freeSpace(const char* folder)
{
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(wideName(folder).c_str(), &available, nullptr, nullptr) == 0)
        return UINT64_MAX;
    return available.QuadPart;
}
#else
std::uint64_t freeSpace(const char* folder)
{
    struct statvfs space {};
    return ::statvfs(folder, &space) == 0 ? std::uint64_t{space.f_bavail} * space.f_frsize : UINT64_MAX;
}

bool fileSizeLimited()
{
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}
#endif

}  // namespace verdalix::sys
