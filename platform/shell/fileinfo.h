#pragma once
// SHGetFileInfoA: what the shell knows of a file: its type name, its icon's index in the
// system's icon list, its shell attributes.

#include <cstdint>

#include "win/types.h"

namespace shell {

using DWORD_PTR = std::uintptr_t;
using HICON = void*;

struct SHFILEINFOA {
    HICON hIcon;
    int iIcon;
    win::DWORD dwAttributes;
    char szDisplayName[260];
    char szTypeName[80];
};

inline constexpr win::UINT SHGFI_LARGEICON = 0x0000;
inline constexpr win::UINT SHGFI_SMALLICON = 0x0001;
inline constexpr win::UINT SHGFI_TYPENAME = 0x0400;
inline constexpr win::UINT SHGFI_ATTRIBUTES = 0x0800;
inline constexpr win::UINT SHGFI_SYSICONINDEX = 0x4000;

// Shell attributes (dwAttributes).
inline constexpr win::DWORD SFGAO_CANCOPY = 0x00000001;
inline constexpr win::DWORD SFGAO_CANMOVE = 0x00000002;
inline constexpr win::DWORD SFGAO_CANRENAME = 0x00000010;
inline constexpr win::DWORD SFGAO_CANDELETE = 0x00000020;
inline constexpr win::DWORD SFGAO_LINK = 0x00010000;
inline constexpr win::DWORD SFGAO_READONLY = 0x00040000;
inline constexpr win::DWORD SFGAO_HIDDEN = 0x00080000;
inline constexpr win::DWORD SFGAO_STREAM = 0x00400000;
inline constexpr win::DWORD SFGAO_FOLDER = 0x20000000;
inline constexpr win::DWORD SFGAO_FILESYSTEM = 0x40000000;

// With an empty path and SHGFI_SYSICONINDEX: the handle (an HIMAGELIST, imagelist.h) of the
// system's small icon list with SHGFI_SMALLICON, else of its large one; the two share indexes.
// With a path: the record is zeroed (cbFileInfo bytes at most), then filled as the flags ask;
// the result is that handle with SHGFI_SYSICONINDEX, else nonzero. A path that names nothing
// leaves the record zeroed and gives 0. The type and icon come from the file's name alone, by
// the shared MIME database's patterns; a name that none claims is typed "XYZ File" after its
// extension, or "File" without one, unless the file is a program. Content is never read.
DWORD_PTR SHGetFileInfoA(win::LPCSTR pszPath, win::DWORD dwFileAttributes, SHFILEINFOA* psfi,
                         win::UINT cbFileInfo, win::UINT uFlags);

}  // namespace shell
