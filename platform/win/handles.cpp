// File handles over open(2): CreateFileA and the calls on its handles.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/fileapi.h"
#include "win/handletable.h"
#include "win/hostpath.h"

namespace win {

namespace {

using detail::OpenFile;

BOOL Fails(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// A write past the process's file-size limit raises SIGXFSZ, whose default action ends the
// process. Ignored, the write fails with EFBIG instead, and WriteFile reports a full disk, as
// the system does. A handler that the program installed itself is left in place.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

int OpenFlags(DWORD access) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    // Non-blocking only for the open itself, so that a FIFO made in the meantime cannot hang it.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    return flags | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
}

// Opens as the disposition says, without truncating anything yet. `created` tells a file
// made by this call from one that was there.
int OpenForDisposition(const std::string& path, int flags, mode_t mode, DWORD disposition,
                       bool& created) {
    created = false;
    switch (disposition) {
        case CREATE_NEW: {
            const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
            created = fd >= 0;
            return fd;
        }
        case CREATE_ALWAYS:
        case OPEN_ALWAYS:
            // Try to make it; when it is there, open it; should it vanish between the two, again.
            for (int attempt = 0; attempt < 3; ++attempt) {
                int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
                if (fd >= 0) {
                    created = true;
                    return fd;
                }
                if (errno != EEXIST) return -1;
                fd = ::open(path.c_str(), flags);
                if (fd >= 0 || errno != ENOENT) return fd;
            }
            return -1;
        default:
            return ::open(path.c_str(), flags);
    }
}

bool IsSpecial(const struct ::stat& st) {
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

HANDLE Invalid(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE CloseAndFail(int fd, DWORD error) {
    ::close(fd);
    return Invalid(error);
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   void* /*securityAttributes*/, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
    if (fileName == nullptr || creationDisposition < CREATE_NEW ||
        creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && (desiredAccess & GENERIC_WRITE) == 0))
        return Invalid(ERROR_INVALID_PARAMETER);
    const auto where = detail::Locate(fileName);
    if (!where) return INVALID_HANDLE_VALUE;

    // A FIFO, socket or device is no file: it is refused before it is opened, since opening
    // one may block or act (a writer waiting on a FIFO goes on, a tape rewinds).
    if (struct ::stat before; ::stat(where->Path().c_str(), &before) == 0 && IsSpecial(before))
        return Invalid(ERROR_ACCESS_DENIED);

    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    bool created = false;
    const int fd = OpenForDisposition(where->Path(), OpenFlags(desiredAccess), mode,
                                      creationDisposition, created);
    if (fd < 0) {
        const int err = errno;
        return Invalid(err == EEXIST ? ERROR_FILE_EXISTS : detail::ErrorFor(err, *where));
    }
    struct ::stat st;
    if (::fstat(fd, &st) != 0) return CloseAndFail(fd, ErrorFromErrno(errno));
    // Refused as a folder is; also what became special between the look and the open.
    if (!S_ISREG(st.st_mode)) return CloseAndFail(fd, ERROR_ACCESS_DENIED);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    const bool existed = !created;
    const bool empties = existed && (creationDisposition == CREATE_ALWAYS ||
                                     creationDisposition == TRUNCATE_EXISTING);
    if (existed && creationDisposition == CREATE_ALWAYS) {
        // Replacing a hidden or system file takes asking for those attributes, as on the system.
        const DWORD kept = AttributesFromStat(st, where->name.c_str()) &
                           (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if ((kept & ~flagsAndAttributes) != 0) return CloseAndFail(fd, ERROR_ACCESS_DENIED);
    }

    OpenFile file{
        fd, {st.st_dev, st.st_ino}, desiredAccess & (GENERIC_READ | GENERIC_WRITE), shareMode};
    const auto lock = detail::LockHandles();
    if (!detail::SharingAllows(file.identity, file.access, file.share))
        return CloseAndFail(fd, ERROR_SHARING_VIOLATION);
    // Only now, with the share check passed, may an existing file lose its content.
    if (empties && ::ftruncate(fd, 0) != 0) return CloseAndFail(fd, ErrorFromErrno(errno));
    const HANDLE handle = detail::AddHandle(file);
    const bool reportsExisting =
        existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped) {
    if (bytesRead != nullptr) *bytesRead = 0;
    if (overlapped != nullptr) return Fails(ERROR_INVALID_PARAMETER);
    const auto open = detail::FindHandle(file);
    if (!open) return Fails(ERROR_INVALID_HANDLE);
    if ((open->access & GENERIC_READ) == 0) return Fails(ERROR_ACCESS_DENIED);
    auto* bytes = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < bytesToRead) {
        const ssize_t got = ::read(open->fd, bytes + done, bytesToRead - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (bytesRead != nullptr) *bytesRead = done;
            return Fails(ErrorFromErrno(errno));
        }
        if (got == 0) break;
        done += static_cast<DWORD>(got);
    }
    if (bytesRead != nullptr) *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               void* overlapped) {
    IgnoreFileSizeSignal();
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (overlapped != nullptr) return Fails(ERROR_INVALID_PARAMETER);
    const auto open = detail::FindHandle(file);
    if (!open) return Fails(ERROR_INVALID_HANDLE);
    if ((open->access & GENERIC_WRITE) == 0) return Fails(ERROR_ACCESS_DENIED);
    const auto* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        const ssize_t put = ::write(open->fd, bytes + done, bytesToWrite - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // Whatever was stored stays counted; the caller learns that the rest was not.
            if (bytesWritten != nullptr) *bytesWritten = done;
            return Fails(put == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno));
        }
        done += static_cast<DWORD>(put);
    }
    if (bytesWritten != nullptr) *bytesWritten = done;
    return TRUE;
}

std::int64_t CopyByKernel(HANDLE from, HANDLE to, std::int64_t most) {
    IgnoreFileSizeSignal();
    const auto in = detail::FindHandle(from);
    const auto out = detail::FindHandle(to);
    if (!in || !out || (in->access & GENERIC_READ) == 0 || (out->access & GENERIC_WRITE) == 0)
        return 0;
    // The kernel takes as much as it can in one call; the steps only bound each call.
    constexpr std::size_t kStep = std::size_t{1} << 30;
    std::int64_t copied = 0;
    while (copied < most) {
        const auto step = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kStep), most - copied));
        const ssize_t done = ::copy_file_range(in->fd, nullptr, out->fd, nullptr, step, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return copied;
        copied += done;
    }
    return copied;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    const auto open = detail::FindHandle(file);
    if (!open) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const std::int64_t offset =
        distanceHigh != nullptr
            ? static_cast<std::int64_t>(
                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                  static_cast<std::uint32_t>(distance))
            : distance;
    const int whence = moveMethod == FILE_BEGIN     ? SEEK_SET
                       : moveMethod == FILE_CURRENT ? SEEK_CUR
                                                    : SEEK_END;
    const off_t position = ::lseek(open->fd, offset, whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    const auto where = static_cast<std::uint64_t>(position);
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(where >> 32);
    // A position whose low half is all ones is told from a failure by the cleared error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(where);
}

DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh) {
    const auto open = detail::FindHandle(file);
    struct ::stat st;
    if (!open || ::fstat(open->fd, &st) != 0) {
        SetLastError(open ? ErrorFromErrno(errno) : ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL CloseHandle(HANDLE object) {
    const auto open = detail::TakeHandle(object);
    if (!open) return Fails(ERROR_INVALID_HANDLE);
    // Linux releases the descriptor even when close reports an error; only the report is left.
    if (::close(open->fd) != 0 && errno != EINTR) return Fails(ErrorFromErrno(errno));
    return TRUE;
}

}  // namespace win
