// Names of files and the operations on a whole file: existence, delete, rename, disk size.

#include "rtl/files.h"

#include <sys/stat.h>

#include "win/drives.h"
#include "win/fileapi.h"

namespace rtl {

namespace {

// The position just after the last '\' or ':', 0 when there is none. Neither byte occurs
// inside a multi-byte UTF-8 character, so a byte scan is safe.
std::size_t NameStart(const AnsiString& fileName) {
    const auto pos = fileName.find_last_of("\\:");
    return pos == AnsiString::npos ? 0 : pos + 1;
}

}  // namespace

// A symbolic link counts as what it points at: one that points nowhere is no file.
bool FileExists(const AnsiString& fileName) {
    if (fileName.empty()) return false;
    const auto entry = win::FindHostEntry(fileName);
    return entry && !S_ISDIR(entry->status.st_mode);
}

AnsiString ExtractFileName(const AnsiString& fileName) {
    return fileName.substr(NameStart(fileName));
}

AnsiString ExtractFilePath(const AnsiString& fileName) {
    return fileName.substr(0, NameStart(fileName));
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
    const auto pos = fileName.find_last_of(".\\:");
    if (pos == AnsiString::npos || fileName[pos] != '.') return {};
    return fileName.substr(pos);
}

AnsiString IncludeTrailingBackslash(const AnsiString& path) {
    return !path.empty() && path.back() == '\\' ? path : path + '\\';
}

bool DeleteFile(const AnsiString& fileName) {
    return win::DeleteFileA(fileName.c_str()) != win::FALSE;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
    return win::MoveFileA(oldName.c_str(), newName.c_str()) != win::FALSE;
}

std::int64_t DiskSize(int drive) {
    char letter = 0;
    if (drive == 0) {
        letter = win::CurrentDrive();
    } else if (drive >= 1 && drive <= 26) {
        letter = static_cast<char>('A' + drive - 1);
    }
    if (letter == 0) return -1;
    const char root[] = {letter, ':', '\\', '\0'};
    win::DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!win::GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                &totalClusters))
        return -1;
    return static_cast<std::int64_t>(sectorsPerCluster) * bytesPerSector * totalClusters;
}

}  // namespace rtl
