// Disk queries and the error mode.
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "win/fileapi.h"
#include "win/hostpath.h"

namespace win {

namespace {

std::atomic<UINT> errorMode{0};

constexpr std::uint64_t bytesPerSector = 512;

}  // namespace

BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSectorOut,
                       DWORD* numberOfFreeClusters, DWORD* totalNumberOfClusters) {
    const auto where = detail::Locate(rootPathName != nullptr ? rootPathName : "\\");
    if (!where) return FALSE;
    const std::string path = where->Path();
    // Opening the folder is what tells a readable drive from a missing or forbidden one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A drive whose folder is gone is a drive without its disk.
        SetLastError(where->name.empty() && err == ENOENT ? ERROR_NOT_READY
                                                          : detail::ErrorFor(err, *where));
        return FALSE;
    }
    struct ::statvfs vfs;
    const int status = ::fstatvfs(fd, &vfs);
    const int err = errno;
    ::close(fd);
    if (status != 0) {
        SetLastError(ErrorFromErrno(err));
        return FALSE;
    }
    const std::uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    const std::uint64_t totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    const std::uint64_t freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    // Clusters of the filesystem's block size, made larger when a count would not fit 32 bits.
    std::uint64_t sectors = unit >= bytesPerSector ? unit / bytesPerSector : 1;
    while (totalBytes / (sectors * bytesPerSector) > 0xFFFFFFFFu) sectors *= 2;
    const std::uint64_t cluster = sectors * bytesPerSector;
    if (sectorsPerCluster != nullptr) *sectorsPerCluster = static_cast<DWORD>(sectors);
    if (bytesPerSectorOut != nullptr) *bytesPerSectorOut = static_cast<DWORD>(bytesPerSector);
    if (numberOfFreeClusters != nullptr)
        *numberOfFreeClusters = static_cast<DWORD>(freeBytes / cluster);
    if (totalNumberOfClusters != nullptr)
        *totalNumberOfClusters = static_cast<DWORD>(totalBytes / cluster);
    return TRUE;
}

UINT SetErrorMode(UINT mode) {
    return errorMode.exchange(mode);
}

}  // namespace win
