/*
 * Pins each Windows scalar alias to an exact-width standard integer, so sizes match on every
 * platform, and makes the handle and window types untyped pointers. The constants are inline, so
 * every translation unit shares one definition.
 */
#pragma once
// Windows scalar types, constants and the thread's last-error code, as the programs use them.

#include <cstdint>

namespace win {

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = void*;
using HWND = void*;
using HINSTANCE = void*;
using LPCSTR = const char*;
using LPSTR = char*;

// BOOL is a plain int, so these are ordinary int values.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
// Has every bit set; it is const rather than constexpr because reinterpret_cast is not allowed in
// a constant expression.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

// File attributes.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
// Attributes are single bits, combined with bitwise or; for example, a hidden read-only file is
// 0x03.
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// Has every bit set, so it stays distinct from any combination of the attribute bits above.
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// CreateFileA.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
// These creation dispositions are distinct values from 1 to 5, not bit flags, so exactly one is
// passed.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
// These are the starting points for moving the file pointer: the start, the current position or
// the end.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

// Shares its value with INVALID_FILE_SIZE and INVALID_FILE_ATTRIBUTES, so each result must be
// compared with its own constant.
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// SetErrorMode.
inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;

// System error codes (GetLastError).
inline constexpr DWORD ERROR_SUCCESS = 0;
// These are the system error codes reported through GetLastError, set by the code that fails.
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_DRIVE = 15;
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_NOT_READY = 21;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

// Each thread keeps its own code, so a failure on one thread does not change what another thread
// reads.
DWORD GetLastError();
void SetLastError(DWORD code);

// The system error code for a POSIX errno value.
DWORD ErrorFromErrno(int err);

}  // namespace win
