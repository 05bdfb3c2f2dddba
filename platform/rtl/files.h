#pragma once
// File routines of the runtime: names, handles, search. Paths are Windows paths.

#include <cstdint>
#include <memory>

#include "rtl/system.h"
#include "win/types.h"

namespace rtl {

// --- names -----------------------------------------------------------------------------------
// An existing file, a symbolic link followed; false for a folder and for a link to nothing.
bool FileExists(const AnsiString& fileName);
AnsiString ExtractFileName(const AnsiString& fileName);       // after the last '\' or ':'
AnsiString ExtractFilePath(const AnsiString& fileName);       // up to and with the last '\' or ':'
AnsiString ExtractFileExt(const AnsiString& fileName);        // from the last '.' of the name part
AnsiString IncludeTrailingBackslash(const AnsiString& path);  // "C:\dir" -> "C:\dir\"
bool DeleteFile(const AnsiString& fileName);
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);
// Bytes of the drive (0 = current, 1 = A, 3 = C, ...); -1 when it cannot be read.
std::int64_t DiskSize(int drive);

// --- handles ---------------------------------------------------------------------------------
using THandle = win::HANDLE;
inline constexpr unsigned fmOpenRead = 0x00;
inline constexpr unsigned fmOpenWrite = 0x01;
inline constexpr unsigned fmOpenReadWrite = 0x02;
inline constexpr unsigned fmShareCompat = 0x00;
inline constexpr unsigned fmShareExclusive = 0x10;
inline constexpr unsigned fmShareDenyWrite = 0x20;
inline constexpr unsigned fmShareDenyRead = 0x30;
inline constexpr unsigned fmShareDenyNone = 0x40;

// INVALID_HANDLE_VALUE on failure, with the system's error code set.
THandle FileOpen(const AnsiString& fileName, unsigned mode);
THandle FileCreate(const AnsiString& fileName);  // read and write, no sharing, emptied
// Bytes moved, or -1 on failure.
int FileRead(THandle handle, void* buffer, int count);
int FileWrite(THandle handle, const void* buffer, int count);
void FileClose(THandle handle);

// --- search ----------------------------------------------------------------------------------
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct SearchState;  // the open folder and the pattern, private to the runtime
struct SearchStateDeleter {
    void operator()(SearchState* state) const;
};

// Owns its open search: it moves and cannot be copied, and the search ends with FindClose or
// when the record goes.
struct TSearchRec {
    int Time = 0;  // last write, local time, packed date-time (2-second steps)
    std::int64_t Size = 0;
    int Attr = 0;
    AnsiString Name;  // as stored on disk
    int ExcludeAttr = 0;
    std::unique_ptr<SearchState, SearchStateDeleter> FindHandle;
};

// 0 when an entry was found, else the system's error code. Entries with the attributes
// hidden, system, volume label or directory are returned only when attr names them.
int FindFirst(const AnsiString& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

}  // namespace rtl
