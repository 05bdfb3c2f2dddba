#pragma once
// The Windows file API over POSIX. Every function takes Windows paths and sets the last-error
// code (types.h) on failure, the way its Windows namesake does.

#include <cstdint>
#include <string>

#include "win/types.h"

namespace win {

DWORD GetFileAttributesA(LPCSTR fileName);  // INVALID_FILE_ATTRIBUTES for a missing name

// The full path of fileName against the current directory, "." and ".." resolved. Copies it,
// NUL-terminated, into buffer when it fits in bufferLength and returns its length; otherwise
// returns the size needed, NUL included. filePart, when given, points at the name part.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
std::string GetFullPathName(const std::string& fileName);  // empty on failure

// Fails (FALSE) for a drive whose folder is missing or unreadable.
BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* numberOfFreeClusters, DWORD* totalNumberOfClusters);

// Keeps the mode and returns the previous one; nothing else (there is no critical-error box).
UINT SetErrorMode(UINT mode);

// File handles. Share modes are enforced among this process's handles (identity = device and
// inode); a request that conflicts fails with ERROR_SHARING_VIOLATION. Only regular files
// open: a folder, FIFO, socket or device fails with ERROR_ACCESS_DENIED, without blocking.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               void* overlapped);
// Copies from the position of `from` to that of `to` inside the kernel (copy_file_range), with
// no buffer of the caller's, until the end of `from`, until `most` bytes are copied, or until
// the kernel will copy no more between these two files; both positions move on by what was
// copied, which is returned. The
// caller goes on by reading and writing from there: that finishes what the kernel cannot copy
// (a file of /proc, another filesystem) and meets whatever failure stopped it.
std::int64_t CopyByKernel(HANDLE from, HANDLE to, std::int64_t most);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);
BOOL CloseHandle(HANDLE object);

// Removes a file for good; refuses a read-only file and a file this process holds open.
BOOL DeleteFileA(LPCSTR fileName);

// Fails when the target exists, unless it is the same file as the source (a change of letter
// case only), which then gets exactly the new name. Across filesystems it fails with
// ERROR_NOT_SAME_DEVICE and leaves both names alone.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);

BOOL CreateDirectoryA(LPCSTR pathName, void* securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);

}  // namespace win

struct stat;

namespace win {

// The attribute bits of a directory entry from its status and its name: directory 0x10;
// hidden 0x02 for names that begin with "."; read-only 0x01 when this user may not write it;
// archive 0x20 on regular files; system 0x04 on sockets, FIFOs and devices.
DWORD AttributesFromStat(const struct ::stat& st, const char* name);

// AttributesFromStat reads the process's user and groups once; a process that changes its
// identity calls this afterwards.
void ReloadCredentials();

}  // namespace win
