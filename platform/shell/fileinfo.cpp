/*
 * Implements SHGetFileInfoA over host files. The Windows path is looked up once with
 * win::FindHostEntry, and its status and host path feed both FileTypeOf's type record and the
 * shell attribute mapping. The flags choose which fields are filled. With SHGFI_SYSICONINDEX the
 * return value is the address of the small or large system image list; otherwise it is 1 on
 * success and 0 on failure.
 */
#include "shell/fileinfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "shell/filetypes.h"
#include "win/drives.h"
#include "win/fileapi.h"

namespace shell {

namespace {

// Copies text into a fixed field, cut so that it ends on a whole UTF-8 character and leaves
// room for the terminating NUL.
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text) {
    // N - 1 keeps room for the NUL. When the text is cut, the end steps back over continuation
    // bytes (10xxxxxx), so a two-byte character straddling the limit is dropped whole rather than
    // halved.
    std::size_t length = std::min(text.size(), N - 1);
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

win::DWORD ShellAttributes(const win::HostEntry& entry) {
    win::DWORD attributes =
        SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
    attributes |= S_ISDIR(entry.status.st_mode) ? SFGAO_FOLDER : SFGAO_STREAM;
    if (entry.link) attributes |= SFGAO_LINK;
    // With no '/' in the path, rfind returns npos, and npos + 1 wraps to 0, so the whole path
    // serves as the name.
    const char* name = entry.path.c_str() + (entry.path.rfind('/') + 1);
    const win::DWORD fileAttributes = win::AttributesFromStat(entry.status, name);
    if ((fileAttributes & win::FILE_ATTRIBUTE_HIDDEN) != 0) attributes |= SFGAO_HIDDEN;
    if ((fileAttributes & win::FILE_ATTRIBUTE_READONLY) != 0) attributes |= SFGAO_READONLY;
    return attributes;
}

DWORD_PTR ListHandle(win::UINT flags) {
    // The handle is the address of the shared image list, so every call with the same size flag
    // returns the same value.
    return reinterpret_cast<DWORD_PTR>(&SystemImageList((flags & SHGFI_SMALLICON) != 0));
}

}  // namespace

DWORD_PTR SHGetFileInfoA(win::LPCSTR pszPath, win::DWORD /*dwFileAttributes*/, SHFILEINFOA* psfi,
                         win::UINT cbFileInfo, win::UINT uFlags) {
    // Clears at most cbFileInfo bytes, so a smaller caller buffer is not overrun; fields that are
    // not requested stay zero.
    if (psfi != nullptr) std::memset(psfi, 0, std::min<std::size_t>(cbFileInfo, sizeof *psfi));
    const std::string_view path = pszPath != nullptr ? pszPath : "";
    // A null or empty path still yields the image list handle when the icon index is asked for,
    // and 0 otherwise.
    if (path.empty()) return (uFlags & SHGFI_SYSICONINDEX) != 0 ? ListHandle(uFlags) : 0;

    // One status call tells all that is shown of a file: its name gives its type.
    const auto entry = win::FindHostEntry(path);
    if (!entry) return 0;
    // A buffer smaller than SHFILEINFOA makes the call fail after the lookup instead of being
    // partly filled.
    if (psfi == nullptr || cbFileInfo < sizeof *psfi) return 0;

    const FileType& type = FileTypeOf(entry->path, entry->status.st_mode);
    if ((uFlags & SHGFI_SYSICONINDEX) != 0) psfi->iIcon = type.iconIndex;
    if ((uFlags & SHGFI_TYPENAME) != 0) CopyField(psfi->szTypeName, type.typeName);
    if ((uFlags & SHGFI_ATTRIBUTES) != 0) psfi->dwAttributes = ShellAttributes(*entry);
    return (uFlags & SHGFI_SYSICONINDEX) != 0 ? ListHandle(uFlags) : 1;
}

}  // namespace shell
