/*
 * Keeps the process's open files in one map from handle value to OpenFile, behind one mutex.
 * CreateFileA holds LockHandles across SharingAllows and AddHandle, so no other open slips between
 * check and insert; FindHandle and TakeHandle lock for themselves and so must not run while that
 * lock is held.
 */
#include "win/handletable.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace win::detail {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, OpenFile> files;
    // Handle values are never used twice, so a handle closed by mistake cannot reach a file
    // opened later. They start high and step by 4, as the system's do.
    std::uintptr_t next = 0x1000;
};

Table& Instance() {
    static Table table;
    return table;
}

bool Reads(DWORD access) {
    return (access & GENERIC_READ) != 0;
}
bool Writes(DWORD access) {
    return (access & GENERIC_WRITE) != 0;
}
bool Deletes(DWORD access) {
    return (access & kDeleteAccess) != 0;
}

// Whether `share` lets another handle have `access`.
bool Permits(DWORD share, DWORD access) {
    // An access bit the new use does not ask for imposes nothing: GENERIC_READ passes under
    // FILE_SHARE_READ | FILE_SHARE_WRITE, and GENERIC_WRITE fails under FILE_SHARE_READ alone.
    return (!Reads(access) || (share & FILE_SHARE_READ) != 0) &&
           (!Writes(access) || (share & FILE_SHARE_WRITE) != 0) &&
           (!Deletes(access) || (share & FILE_SHARE_DELETE) != 0);
}

}  // namespace

std::unique_lock<std::mutex> LockHandles() {
    return std::unique_lock(Instance().mutex);
}

bool SharingAllows(const FileIdentity& file, DWORD access, DWORD share) {
    const auto& files = Instance().files;
    // With no handle of this file open, all_of holds trivially, so a first open is always allowed.
    return std::all_of(files.begin(), files.end(), [&](const auto& entry) {
        const OpenFile& open = entry.second;
        return open.identity != file ||
               (Permits(open.share, access) && Permits(share, open.access));
    });
}

HANDLE AddHandle(const OpenFile& file) {
    Table& table = Instance();
    const std::uintptr_t value = table.next;
    // Values go 0x1000, 0x1004, 0x1008 and so on.
    table.next += 4;
    table.files.emplace(value, file);
    return reinterpret_cast<HANDLE>(value);
}

std::optional<OpenFile> FindHandle(HANDLE handle) {
    Table& table = Instance();
    const std::lock_guard lock(table.mutex);
    const auto found = table.files.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.files.end()) return std::nullopt;
    return found->second;
}

std::optional<OpenFile> TakeHandle(HANDLE handle) {
    Table& table = Instance();
    const std::lock_guard lock(table.mutex);
    const auto found = table.files.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.files.end()) return std::nullopt;
    // Copied out before erase, which destroys the entry.
    OpenFile file = found->second;
    table.files.erase(found);
    return file;
}

}  // namespace win::detail
