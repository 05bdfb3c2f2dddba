// Windows paths made full, and their translation to and from host paths.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <unistd.h>

#include "win/ascii.h"
#include "win/drives.h"
#include "win/hostpath.h"
#include "win/names.h"

namespace win {

namespace detail {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Appends the components of `text` to `parts`, "." dropped and ".." taking one off (never past
// the root). Returns whether the text ended in a separator.
bool AppendComponents(std::string_view text, std::vector<std::string>& parts) {
    bool trailing = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view part = text.substr(i, end - i);
        i = end + 1;
        if (part.empty()) continue;  // doubled separators count once
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (part != ".") {
            parts.emplace_back(part);
        }
        trailing = end < text.size() && part != "." && part != "..";
    }
    return trailing;
}

// The components of a host path, split at '/' only, "." dropped and ".." taking one off.
std::vector<std::string> SplitHost(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', i), rest.size());
        const std::string_view part = rest.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.emplace_back(part);
        }
    }
    return parts;
}

// The Windows path of the host components below a drive's root; std::nullopt when one of them
// has no Windows name.
std::optional<WindowsPath> BelowDrive(const Drive& drive, std::string_view hostPath) {
    const std::string_view rest = hostPath.substr(drive.root == "/" ? 0 : drive.root.size());
    WindowsPath path{drive.letter, {}, false};
    for (const std::string& part : SplitHost(rest)) {
        auto name = WindowsNameOf(part);
        if (!name) return std::nullopt;
        path.parts.push_back(std::move(*name));
    }
    return path;
}

// The current directory as a Windows path; std::nullopt when it lies on no drive.
std::optional<WindowsPath> CurrentPath() {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
    const Drive* drive = DriveOfHostPath(cwd);
    if (drive == nullptr) return std::nullopt;
    return BelowDrive(*drive, cwd);
}

}  // namespace

std::optional<WindowsPath> MakeFullPath(std::string_view path) {
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        SetLastError(ERROR_INVALID_NAME);  // network names lie on no drive here
        return std::nullopt;
    }
    WindowsPath full;
    std::string_view rest = path;
    const bool hasLetter = path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]);
    if (hasLetter) rest.remove_prefix(2);
    const bool fromRoot = !rest.empty() && IsSeparator(rest[0]);
    // The current directory is asked for only where the path leans on it.
    const std::optional<WindowsPath> current = hasLetter && fromRoot ? std::nullopt : CurrentPath();
    if (hasLetter) {
        full.drive = AsciiUpper(path[0]);
        // "C:name" is relative to the drive's current directory: the process's own one when
        // that lies on the same drive, else the drive's root.
        if (!fromRoot && current && current->drive == full.drive) full.parts = current->parts;
    } else {
        if (!current) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        full.drive = current->drive;
        if (!fromRoot) full.parts = current->parts;
    }
    full.trailingSeparator = AppendComponents(rest, full.parts);
    return full;
}

std::string FormatPath(const WindowsPath& path) {
    std::string text{path.drive, ':', '\\'};
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += path.parts[i];
    }
    if (path.trailingSeparator && !path.parts.empty()) text += '\\';
    return text;
}

}  // namespace detail

std::optional<std::string> ToHostPath(std::string_view windowsPath) {
    const auto where = detail::Locate(windowsPath);
    if (!where) return std::nullopt;
    return where->Path();
}

std::optional<HostEntry> FindHostEntry(std::string_view windowsPath) {
    if (auto searched = detail::TakeSearchedEntry(windowsPath)) return searched;
    const auto where = detail::Locate(windowsPath);
    if (!where) return std::nullopt;
    HostEntry entry{where->Path(), {}, false};
    struct ::stat own {};
    if (where->status)
        own = *where->status;
    else if (::lstat(entry.path.c_str(), &own) != 0)
        return std::nullopt;
    entry.link = S_ISLNK(own.st_mode);
    if (!entry.link)
        entry.status = own;
    else if (::stat(entry.path.c_str(), &entry.status) != 0)
        return std::nullopt;
    return entry;
}

std::optional<std::string> ToWindowsPath(std::string_view hostPath) {
    std::string absolute;
    if (hostPath.empty() || hostPath.front() != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
        absolute = cwd;
        absolute += '/';
    }
    absolute += hostPath;
    std::string normal;
    for (const std::string& part : detail::SplitHost(absolute)) normal += '/' + part;
    if (normal.empty()) normal = "/";

    const Drive* drive = DriveOfHostPath(normal);
    if (drive == nullptr) {
        // The table holds canonical folders; a path through a symbolic link may still be on one.
        char resolved[PATH_MAX];
        if (::realpath(normal.c_str(), resolved) == nullptr) return std::nullopt;
        normal = resolved;
        drive = DriveOfHostPath(normal);
        if (drive == nullptr) return std::nullopt;
    }
    const auto path = detail::BelowDrive(*drive, normal);
    if (!path) return std::nullopt;
    return detail::FormatPath(*path);
}

std::string GetCurrentDirectory() {
    const auto current = detail::CurrentPath();
    return current ? detail::FormatPath(*current) : std::string();
}

bool SetCurrentDirectory(std::string_view windowsPath) {
    const auto where = detail::Locate(windowsPath);
    if (!where) return false;
    if (::chdir(where->Path().c_str()) != 0) {
        SetLastError(detail::ErrorFor(errno, *where));
        return false;
    }
    return true;
}

}  // namespace win
