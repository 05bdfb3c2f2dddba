// File search over the host's folders: one readdir and, for a name that matches, one fstatat.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "rtl/dates.h"
#include "rtl/file_pattern.h"
#include "rtl/files.h"
#include "win/drives.h"
#include "win/fileapi.h"
#include "win/names.h"

namespace rtl {

// The attribute bits that keep an entry out of a search unless the caller names them.
inline constexpr int kSpecialAttrs = faHidden | faSysFile | faVolumeID | faDirectory;

struct SearchState {
    DIR* dir = nullptr;
    FilePattern pattern;
    int excluded = 0;
    bool atRoot = false;      // a drive's root has no "." and ".." entries
    std::string folder;       // the host folder, ending in '/'
    std::string given;        // the Windows folder as the search was given it
    std::string dotName;      // the folder's own name, for the attributes of "."
    std::string dotDotName;   // its parent's name, for ".."
    win::SearchedEntry last;  // what the shell's question about the entry returned can reuse

    explicit SearchState(std::string_view mask) : pattern(mask) {}
    ~SearchState() {
        if (dir != nullptr) closedir(dir);
    }
    SearchState(const SearchState&) = delete;
    SearchState& operator=(const SearchState&) = delete;
};

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDriveRoot(const std::string& hostFolder) {
    for (const win::Drive& drive : win::Drives())
        if (drive.root == hostFolder) return true;
    return false;
}

// The next entry that matches the pattern and passes the attribute filter; ERROR_NO_MORE_FILES
// at the end of the folder.
int NextMatch(SearchState& state, TSearchRec& rec) {
    const int fd = dirfd(state.dir);
    while (const dirent* entry = readdir(state.dir)) {
        const char* name = entry->d_name;
        const bool dot = std::strcmp(name, ".") == 0;
        const bool dotDot = std::strcmp(name, "..") == 0;
        if ((dot || dotDot) && state.atRoot) continue;
        auto windowsName = win::WindowsNameOf(name);
        if (!windowsName || !state.pattern.Matches(*windowsName)) continue;

        struct stat st {};
        // A link shows what it points to; a dangling one shows as itself.
        if (fstatat(fd, name, &st, 0) != 0 && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone since readdir
        const char* attrName = dot      ? state.dotName.c_str()
                               : dotDot ? state.dotDotName.c_str()
                                        : name;
        const int attrs = static_cast<int>(win::AttributesFromStat(st, attrName));
        if ((attrs & state.excluded) != 0) continue;

        // The shell's question about this entry, which usually comes next, needs no new look.
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN && !dot && !dotDot)
            state.last.Read(state.folder, name, state.given, *windowsName, st);
        rec.Name = std::move(*windowsName);
        rec.Attr = attrs;
        rec.Size = (attrs & faDirectory) != 0 ? 0 : static_cast<std::int64_t>(st.st_size);
        rec.Time = FileDateFromUnixTime(st.st_mtime);
        return 0;
    }
    return static_cast<int>(win::ERROR_NO_MORE_FILES);
}

}  // namespace

int FindFirst(const AnsiString& path, int attr, TSearchRec& rec) {
    rec.FindHandle = nullptr;
    const AnsiString folder = ExtractFilePath(path);
    const AnsiString mask = ExtractFileName(path);
    if (mask.empty()) return static_cast<int>(win::ERROR_FILE_NOT_FOUND);

    const auto host = win::ToHostPath(folder.empty() ? AnsiString(".") : folder);
    if (!host) return static_cast<int>(win::ERROR_PATH_NOT_FOUND);

    std::unique_ptr<SearchState, SearchStateDeleter> state(new SearchState(mask));
    state->dir = opendir(host->c_str());
    if (state->dir == nullptr) {
        const int err = errno;
        return static_cast<int>(err == ENOENT || err == ENOTDIR ? win::ERROR_PATH_NOT_FOUND
                                                                : win::ErrorFromErrno(err));
    }
    const std::string hostFolder = WithoutTrailingSlashes(*host);
    state->excluded = kSpecialAttrs & ~attr;
    state->atRoot = IsDriveRoot(hostFolder);
    state->folder = hostFolder.back() == '/' ? hostFolder : hostFolder + '/';
    state->given = folder;
    state->dotName = BaseName(hostFolder);
    state->dotDotName = BaseName(hostFolder.substr(0, hostFolder.find_last_of('/')));

    rec.ExcludeAttr = state->excluded;
    const int result = NextMatch(*state, rec);
    if (result != 0) return static_cast<int>(win::ERROR_FILE_NOT_FOUND);
    rec.FindHandle = std::move(state);
    return 0;
}

int FindNext(TSearchRec& rec) {
    if (rec.FindHandle == nullptr) return static_cast<int>(win::ERROR_INVALID_HANDLE);
    return NextMatch(*rec.FindHandle, rec);
}

void FindClose(TSearchRec& rec) {
    rec.FindHandle.reset();
}

void SearchStateDeleter::operator()(SearchState* state) const {
    delete state;
}

}  // namespace rtl
