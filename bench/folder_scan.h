#pragma once
// The disk's part of listing a folder, the baseline of the listing benchmarks.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace bench {

// Every entry's name and status: the number of files and of folders (other than "." names),
// stopping at the first folder when asked.
inline int ScanFolder(const std::string& path, bool stopAtFolder = false) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return 0;
    const int fd = ::dirfd(dir);
    int found = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, 0) != 0) continue;
        if (S_ISREG(st.st_mode)) ++found;
        if (S_ISDIR(st.st_mode) && entry->d_name[0] != '.') {
            ++found;
            if (stopAtFolder) break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace bench
