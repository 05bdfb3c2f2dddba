#pragma once
// Internal to platform/win: the process's open files, for handles and for share modes.

#include <mutex>
#include <optional>

#include <sys/types.h>

#include "win/types.h"

namespace win::detail {

// The access that deleting or renaming a file asks for, checked against FILE_SHARE_DELETE.
inline constexpr DWORD kDeleteAccess = 0x00010000;

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct OpenFile {
    int fd = -1;
    FileIdentity identity;
    DWORD access = 0;  // GENERIC_READ, GENERIC_WRITE
    DWORD share = 0;   // FILE_SHARE_*
};

// Checks and changes to the table happen under its lock, so that no open of this process
// slips in between a share check and the step it guards.
std::unique_lock<std::mutex> LockHandles();

// Whether a new use of `file` with `access` and `share` agrees with every open handle of it: each
// existing handle must share what the new use asks, and the new use must share what each
// existing handle holds. The caller holds the lock.
bool SharingAllows(const FileIdentity& file, DWORD access, DWORD share);

HANDLE AddHandle(const OpenFile& file);             // the caller holds the lock
std::optional<OpenFile> FindHandle(HANDLE handle);  // takes the lock itself
std::optional<OpenFile> TakeHandle(HANDLE handle);  // removes it; takes the lock itself

}  // namespace win::detail
