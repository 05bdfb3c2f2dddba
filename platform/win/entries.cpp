// Deleting, renaming and making directory entries.
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/fileapi.h"
#include "win/handletable.h"
#include "win/hostpath.h"

namespace win {

namespace {

BOOL Fails(DWORD error) {
    SetLastError(error);
    return FALSE;
}

detail::FileIdentity IdentityOf(const struct ::stat& st) {
    return {st.st_dev, st.st_ino};
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Whether two locations name one directory entry: the same file, in the same folder, under
// names that differ at most in letter case.
bool SameEntry(const detail::HostLocation& a, const struct ::stat& aStat,
               const detail::HostLocation& b, const struct ::stat& bStat) {
    struct ::stat aFolder;
    struct ::stat bFolder;
    return IdentityOf(aStat) == IdentityOf(bStat) && ::stat(a.folder.c_str(), &aFolder) == 0 &&
           ::stat(b.folder.c_str(), &bFolder) == 0 && IdentityOf(aFolder) == IdentityOf(bFolder) &&
           detail::NamesEqualIgnoringCase(a.name, b.name);
}

// On a filesystem without RENAME_NOREPLACE: a file moves by a new link, which fails on an
// existing name; where no link can be made (a folder, a filesystem without links), by a check
// and a plain rename. Returns 0 or the errno.
int RenameWithoutFlag(const std::string& from, const std::string& to,
                      const struct ::stat& fromStat) {
    if (!S_ISDIR(fromStat.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
    }
    struct ::stat existing;
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Renames without ever replacing an entry, also one that appears meanwhile.
BOOL RenameNoReplace(const std::string& from, const std::string& to, const struct ::stat& fromStat,
                     const detail::HostLocation& target) {
    int err = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0
                  ? 0
                  : errno;
    if (err == EINVAL || err == ENOSYS) err = RenameWithoutFlag(from, to, fromStat);
    if (err == 0) return TRUE;
    if (err == EEXIST || err == ENOTEMPTY) return Fails(ERROR_ALREADY_EXISTS);
    return Fails(detail::ErrorFor(err, target));
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName) {
    if (fileName == nullptr) return Fails(ERROR_INVALID_PARAMETER);
    const auto where = detail::Locate(fileName);
    if (!where) return FALSE;
    const std::string path = where->Path();
    struct ::stat st;
    if (::lstat(path.c_str(), &st) != 0) return Fails(detail::ErrorFor(errno, *where));
    if (S_ISDIR(st.st_mode)) return Fails(ERROR_ACCESS_DENIED);
    if ((AttributesFromStat(st, where->name.c_str()) & FILE_ATTRIBUTE_READONLY) != 0)
        return Fails(ERROR_ACCESS_DENIED);
    const auto lock = detail::LockHandles();
    if (!detail::SharingAllows(IdentityOf(st), detail::kDeleteAccess,
                               FILE_SHARE_READ | FILE_SHARE_WRITE))
        return Fails(ERROR_SHARING_VIOLATION);
    if (::unlink(path.c_str()) != 0) return Fails(detail::ErrorFor(errno, *where));
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
    if (existingFileName == nullptr || newFileName == nullptr)
        return Fails(ERROR_INVALID_PARAMETER);
    const auto source = detail::Locate(existingFileName);
    if (!source) return FALSE;
    const auto target = detail::Locate(newFileName);
    if (!target) return FALSE;
    const std::string from = source->Path();
    struct ::stat fromStat;
    if (::lstat(from.c_str(), &fromStat) != 0) return Fails(detail::ErrorFor(errno, *source));
    if (source->name.empty() || target->name.empty())
        return Fails(ERROR_ACCESS_DENIED);  // a drive's root
    // The new name exactly as written, in the folder the lookup found.
    const std::string to = Join(target->folder, target->given);

    const auto lock = detail::LockHandles();
    if (!detail::SharingAllows(IdentityOf(fromStat), detail::kDeleteAccess,
                               FILE_SHARE_READ | FILE_SHARE_WRITE))
        return Fails(ERROR_SHARING_VIOLATION);
    struct ::stat toStat;
    if (::lstat(target->Path().c_str(), &toStat) == 0) {
        if (!SameEntry(*source, fromStat, *target, toStat)) return Fails(ERROR_ALREADY_EXISTS);
        // A change of letter case only: the entry takes exactly the new name.
        if (to == from) return TRUE;
        if (::rename(from.c_str(), to.c_str()) != 0) return Fails(detail::ErrorFor(errno, *target));
        return TRUE;
    }
    return RenameNoReplace(from, to, fromStat, *target);
}

BOOL CreateDirectoryA(LPCSTR pathName, void* /*securityAttributes*/) {
    if (pathName == nullptr) return Fails(ERROR_INVALID_PARAMETER);
    const auto where = detail::Locate(pathName);
    if (!where) return FALSE;
    if (where->name.empty()) return Fails(ERROR_ALREADY_EXISTS);  // a drive's root
    if (::mkdir(where->Path().c_str(), 0777) != 0) return Fails(detail::ErrorFor(errno, *where));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    if (pathName == nullptr) return Fails(ERROR_INVALID_PARAMETER);
    const auto where = detail::Locate(pathName);
    if (!where) return FALSE;
    if (where->name.empty()) return Fails(ERROR_ACCESS_DENIED);  // a drive's root
    if (::rmdir(where->Path().c_str()) != 0) return Fails(detail::ErrorFor(errno, *where));
    return TRUE;
}

}  // namespace win
