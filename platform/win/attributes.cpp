// File attributes from host status: the mapping and GetFileAttributesA.
#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "win/fileapi.h"
#include "win/hostpath.h"

namespace win {

namespace {

// Who this process is, read once: a folder listing maps every entry, and asking the kernel
// for the groups per entry would double the cost of a listing.
struct Credentials {
    uid_t euid = 0;
    std::vector<gid_t> groups;  // the effective group and the supplementary ones

    static Credentials Load() {
        Credentials c;
        c.euid = ::geteuid();
        c.groups.push_back(::getegid());
        const int count = ::getgroups(0, nullptr);
        if (count > 0) {
            std::vector<gid_t> extra(static_cast<std::size_t>(count));
            const int got = ::getgroups(count, extra.data());
            if (got > 0) c.groups.insert(c.groups.end(), extra.begin(), extra.begin() + got);
        }
        return c;
    }
};

Credentials& Current() {
    static Credentials credentials = Credentials::Load();
    return credentials;
}

// The permission bits the kernel would check for writing: the owner's when we own the entry,
// else the group's when we are in its group, else everyone's. Root may write everything.
bool MayWrite(const struct ::stat& st) {
    const Credentials& who = Current();
    if (who.euid == 0) return true;
    if (st.st_uid == who.euid) return (st.st_mode & S_IWUSR) != 0;
    if (std::find(who.groups.begin(), who.groups.end(), st.st_gid) != who.groups.end())
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool IsDotName(std::string_view name) {
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

}  // namespace

void ReloadCredentials() {
    Current() = Credentials::Load();
}

DWORD AttributesFromStat(const struct ::stat& st, const char* name) {
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISREG(st.st_mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (S_ISSOCK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        attributes |= FILE_ATTRIBUTE_SYSTEM;
    if (name != nullptr && IsDotName(name)) attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!MayWrite(st)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const auto where = detail::Locate(fileName);
    if (!where) return INVALID_FILE_ATTRIBUTES;
    const std::string path = where->Path();
    struct ::stat st;
    // A symbolic link stands for what it points at; one that points nowhere is still an entry.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) {
        SetLastError(detail::ErrorFor(errno, *where));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesFromStat(st, where->name.c_str());
}

}  // namespace win
