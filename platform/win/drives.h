#pragma once
// The drive table and the translation between Windows paths and host paths.
//
// By default C: is the host's "/" and each filesystem mounted under /media, /run/media or /mnt
// gets the next free letter from D:. KESTROW_DRIVES ("C=/srv/c;D=/tmp/d") replaces the table.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct Drive {
    char letter;       // upper case, 'A'..'Z'
    std::string root;  // host folder, absolute, without a trailing '/' (except "/")
};

// The drive table, sorted by letter. Read once; ReloadDrives() reads the environment again.
const std::vector<Drive>& Drives();
void ReloadDrives();
const Drive* FindDrive(char letter);  // either case; nullptr when there is no such drive

// The drive whose folder is the longest prefix of an absolute host path; nullptr when none is.
const Drive* DriveOfHostPath(std::string_view hostPath);

// How the table is made, for ReloadDrives and its tests: "C=/srv/c;D=/tmp/d" (malformed
// entries are skipped, a later entry for a letter replaces an earlier one), and the default
// table from the text of /proc/self/mounts.
std::vector<Drive> ParseDriveTable(std::string_view spec);
std::vector<Drive> DefaultDrives(std::string_view mountsText);

// The drive letter (upper case) of the process's current directory, or 0 when it lies on no drive.
char CurrentDrive();

// "C:\Dir\file.txt" -> "/dir/File.txt": the drive's root joined with the components, each
// matched exactly first, else case-insensitively in its folder; components that do not exist
// (yet) are kept as given. A relative path is taken against the current directory.
// std::nullopt for a path on no drive or with a drive letter that the table lacks.
std::optional<std::string> ToHostPath(std::string_view windowsPath);

// An existing entry: its host path (found as ToHostPath finds it), its status (a symbolic
// link's target's) and whether its name is a link. A name written as it is stored costs one
// status call, a link one more. std::nullopt when nothing is there or a link points nowhere.
struct HostEntry {
    std::string path;
    struct ::stat status;
    bool link;
};
std::optional<HostEntry> FindHostEntry(std::string_view windowsPath);

// What a folder search has just read of the entry it returned, when that entry is no symbolic
// link: its status. The search owns it, one per open search, and it goes with the search. The
// lookup that comes next (FindHostEntry, ToHostPath, ...) takes the latest one read on its
// thread and, when it asks about that same entry, needs no status call of its own, so the
// shell's questions about each listed file cost nothing more. Only that one lookup takes it:
// after it, or once the search is gone, lookups look at the disk again.
class SearchedEntry {
  public:
    SearchedEntry() = default;
    ~SearchedEntry();
    SearchedEntry(const SearchedEntry&) = delete;
    SearchedEntry& operator=(const SearchedEntry&) = delete;

    // The entry's path is the host folder (ending in '/') followed by its name. When the search
    // was given a full Windows folder ("C:\dir\"), a lookup of that folder followed by the
    // entry's Windows name takes it as it stands, without working the path out again.
    void Read(std::string_view folder, std::string_view name, std::string_view windowsFolder,
              std::string_view windowsName, const struct ::stat& status);

    const std::string& Path() const { return path_; }
    const std::string& WindowsPath() const { return windowsPath_; }  // empty: not given in full
    const struct ::stat& Status() const { return status_; }

  private:
    std::string path_;
    std::string windowsPath_;
    struct ::stat status_ {};
};

// "/dir/File.txt" -> "C:\dir\File.txt" through the drive whose folder is the longest prefix;
// the letter in upper case. std::nullopt when no drive holds the path.
std::optional<std::string> ToWindowsPath(std::string_view hostPath);

// The process's current directory in Windows form ("C:\dir" or "C:\"), empty when on no drive.
std::string GetCurrentDirectory();
bool SetCurrentDirectory(std::string_view windowsPath);

}  // namespace win
