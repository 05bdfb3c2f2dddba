#pragma once
// Internal to platform/win: Windows paths made full, and their host locations.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/drives.h"
#include "win/types.h"

namespace win::detail {

// A full Windows path: a drive letter and the components below its root, "." and ".." gone.
struct WindowsPath {
    char drive = 0;                  // upper case
    std::vector<std::string> parts;  // below the root
    bool trailingSeparator = false;  // "C:\dir\" as against "C:\dir"
};

// Makes a path full against the current directory, by text alone: nothing is looked up, and the
// drive need not exist. std::nullopt (last error set) for an empty name, a network name, or a
// relative name while the current directory lies on no drive.
std::optional<WindowsPath> MakeFullPath(std::string_view path);
std::string FormatPath(const WindowsPath& path);  // "C:\dir\file"

// Where a Windows path lies on the host, each component looked up as the drive table says.
struct HostLocation {
    std::string folder;  // the folder that holds the entry (the drive's root for its own root)
    std::string name;    // the entry's name as found on disk, else as given; empty for a root
    std::string given;   // the last component as written (in host form); empty for a root
    // The entry's own status (a link's, not its target's) when the lookup found it as written.
    std::optional<struct ::stat> status;
    std::string Path() const;  // folder + "/" + name, or the folder alone for a root
};

// Windows names become host names (win/names.h). std::nullopt (last error set) for a path on no
// drive or on a drive the table lacks, and for a name that Windows refuses (ERROR_INVALID_NAME).
std::optional<HostLocation> Locate(std::string_view windowsPath);

// The entry a folder search has just read (SearchedEntry), when it read it for exactly this
// Windows path (it is then taken); else std::nullopt, and it waits for Locate.
std::optional<HostEntry> TakeSearchedEntry(std::string_view windowsPath);

// Equal under simple Unicode case folding; ill-formed UTF-8 bytes must match exactly.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// The error for a name that is not there: ERROR_FILE_NOT_FOUND when its folder exists,
// else ERROR_PATH_NOT_FOUND.
DWORD MissingNameError(const HostLocation& where);

// Error for errno after an operation on `where`, telling a missing file from a missing folder.
DWORD ErrorFor(int err, const HostLocation& where);

}  // namespace win::detail
