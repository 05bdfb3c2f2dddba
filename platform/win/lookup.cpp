// Case-insensitive lookup of Windows path components in host folders.
#include <algorithm>
#include <cerrno>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "win/ascii.h"
#include "win/drives.h"
#include "win/hostpath.h"
#include "win/names.h"

namespace win::detail {

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool EntryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// "C:\dir\": a folder that means the same whatever the current directory is by the time the
// lookup comes.
bool IsFullFolder(std::string_view windowsFolder) {
    return windowsFolder.size() >= 3 && IsAsciiLetter(windowsFolder[0]) &&
           windowsFolder[1] == ':' && (windowsFolder[2] == '\\' || windowsFolder[2] == '/');
}

// The entry a search read last on this thread, until a lookup takes it or its search goes.
thread_local const SearchedEntry* latest = nullptr;

// The entry's own status: the searched one when a search has just read this path, else the
// disk's.
std::optional<struct stat> EntryStatus(const std::string& path, const SearchedEntry* searched) {
    if (searched != nullptr && searched->Path() == path) return searched->Status();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// The name in `folder` that matches `name` without regard to case; when several do (a
// case-sensitive host folder may hold "a" and "A"), the least in byte order, so that the
// answer does not depend on the order of the folder's entries.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        if (NamesEqualIgnoringCase(candidate, name) && (!found || candidate < *found))
            found = std::string(candidate);
    }
    ::closedir(dir);
    return found;
}

}  // namespace

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    }
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a.data());
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b.data());
    const auto la = static_cast<std::int32_t>(a.size());
    const auto lb = static_cast<std::int32_t>(b.size());
    std::int32_t ia = 0;
    std::int32_t ib = 0;
    while (ia < la && ib < lb) {
        const std::int32_t startA = ia;
        const std::int32_t startB = ib;
        UChar32 ca;
        UChar32 cb;
        U8_NEXT(pa, ia, la, ca);
        U8_NEXT(pb, ib, lb, cb);
        if (ca < 0 || cb < 0) {
            // Ill-formed bytes match only themselves.
            if (a.substr(static_cast<std::size_t>(startA), static_cast<std::size_t>(ia - startA)) !=
                b.substr(static_cast<std::size_t>(startB), static_cast<std::size_t>(ib - startB)))
                return false;
            continue;
        }
        if (ca != cb && u_foldCase(ca, U_FOLD_CASE_DEFAULT) != u_foldCase(cb, U_FOLD_CASE_DEFAULT))
            return false;
    }
    return ia == la && ib == lb;
}

std::optional<HostEntry> TakeSearchedEntry(std::string_view windowsPath) {
    if (latest == nullptr || latest->WindowsPath().empty() || latest->WindowsPath() != windowsPath)
        return std::nullopt;
    const SearchedEntry* searched = std::exchange(latest, nullptr);
    return HostEntry{searched->Path(), searched->Status(), false};
}

std::string HostLocation::Path() const {
    return name.empty() ? folder : Join(folder, name);
}

std::optional<HostLocation> Locate(std::string_view windowsPath) {
    // A searched entry serves only the lookup that comes next, whatever it asks.
    const SearchedEntry* searched = std::exchange(latest, nullptr);
    const std::optional<WindowsPath> full = MakeFullPath(windowsPath);
    if (!full) return std::nullopt;
    const Drive* drive = FindDrive(full->drive);
    if (drive == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::vector<std::string> parts;
    parts.reserve(full->parts.size());
    for (const std::string& part : full->parts) {
        auto name = HostNameOf(part);
        if (!name) return std::nullopt;
        parts.push_back(std::move(*name));
    }
    HostLocation where{drive->root, {}, {}};
    if (parts.empty()) return where;

    // Most names are written as they are stored: one look at the whole path settles those.
    std::string exact = drive->root;
    for (const std::string& part : parts) exact = Join(exact, part);
    if (auto status = EntryStatus(exact, searched)) {
        for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            where.folder = Join(where.folder, parts[i]);
        where.name = where.given = parts.back();
        where.status = status;
        return where;
    }

    std::string current = drive->root;
    bool searching = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string stored = part;
        if (searching && !EntryExists(Join(current, part))) {
            if (auto match = FindIgnoringCase(current, part)) {
                stored = std::move(*match);
            } else {
                searching = false;  // what follows cannot exist: keep it as given
            }
        }
        if (i + 1 < parts.size()) {
            current = Join(current, stored);
        } else {
            where = {current, stored, part};
        }
    }
    return where;
}

DWORD MissingNameError(const HostLocation& where) {
    struct stat st;
    const bool folderThere = ::stat(where.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFor(int err, const HostLocation& where) {
    if (err == ENOENT) return MissingNameError(where);
    return ErrorFromErrno(err);
}

}  // namespace win::detail

namespace win {

SearchedEntry::~SearchedEntry() {
    if (detail::latest == this) detail::latest = nullptr;
}

void SearchedEntry::Read(std::string_view folder, std::string_view name,
                         std::string_view windowsFolder, std::string_view windowsName,
                         const struct ::stat& status) {
    path_.assign(folder);
    path_ += name;
    windowsPath_.clear();
    if (detail::IsFullFolder(windowsFolder)) {
        windowsPath_.assign(windowsFolder);
        windowsPath_ += windowsName;
    }
    status_ = status;
    detail::latest = this;
}

}  // namespace win
