#include "runtime/system_calls.h"

#include <getopt.h>

#if defined(_WIN32)
#include <windows.h>

extern "C" int __mingw_optreset;  // getopt.h names it optreset only under _BSD_SOURCE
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

void restartGetopt()
{
    optind = 0;
#if defined(_WIN32)
    // mingw-w64's getopt (BSD's) starts afresh only on optreset; without it, it goes on
    // from the last call's place in strings that are gone.
    __mingw_optreset = 1;
#endif
}

bool utcTime(std::time_t when, std::tm& day)
{
#if defined(_WIN32)
    return gmtime_s(&day, &when) == 0;
#else
    return gmtime_r(&when, &day) != nullptr;
#endif
}

bool localTime(std::time_t when, std::tm& day)
{
#if defined(_WIN32)
    return localtime_s(&day, &when) == 0;
#else
    return localtime_r(&when, &day) != nullptr;
#endif
}

}  // namespace verdalix::sys
