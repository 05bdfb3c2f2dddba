#include "win/replacement.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "win/drives.h"
#include "win/fileapi.h"
#include "win/handletable.h"

namespace win {

namespace {

bool Fails(DWORD error) {
    SetLastError(error);
    return false;
}

DWORD ErrorOrDiskFull(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? ERROR_DISK_FULL : ErrorFromErrno(err);
}

int DescriptorOf(HANDLE handle) {
    const auto open = detail::FindHandle(handle);
    return open ? open->fd : -1;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new file in folder, open for reading and writing, hidden, numbered until free; -1 with
// errno set when none can be made.
int CreateBeside(const std::string& folder, std::string& name) {
    constexpr int kNames = 100;
    for (int number = 0; number < kNames; ++number) {
        name = folder + (folder == "/" ? "" : "/") + ".kestrow-" + std::to_string(number) + ".tmp";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// Gives the new file the old one's owner, group and permissions; false when this user may not.
bool TakeOver(int fd, const struct ::stat& old) {
    struct ::stat made;
    if (::fstat(fd, &made) != 0) return false;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        // Root may give both; a member of the old group may give that group to a file of its own.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    // The read, write and execute bits; set-id bits never pass to a new content.
    (void)::fchmod(fd, old.st_mode & 0777);
    return ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
           (made.st_mode & 0777) == (old.st_mode & 0777);
}

// Makes sure that size bytes of the file fd fit on its disk before a byte of it changes.
bool ReserveSpace(int fd, std::uint64_t size) {
    if (size == 0) return true;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
    const int err = errno;
    if (err != EOPNOTSUPP && err != ENOSYS) return Fails(ErrorOrDiskFull(err));
    // A filesystem that cannot reserve: the free space must hold what the file lacks.
    struct ::stat st;
    struct ::statvfs disk;
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &disk) != 0) return Fails(ErrorFromErrno(errno));
    const std::uint64_t held = static_cast<std::uint64_t>(st.st_blocks) * 512;
    const std::uint64_t blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    const std::uint64_t free = blocks * disk.f_frsize;
    if (size > held && size - held > free) return Fails(ERROR_DISK_FULL);
    return true;
}

}  // namespace

struct TFileReplacement::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (staged != INVALID_HANDLE_VALUE) CloseHandle(staged);
        if (!stagedPath.empty()) ::unlink(stagedPath.c_str());
        if (guard != INVALID_HANDLE_VALUE) CloseHandle(guard);
    }

    // The old file, open for writing so that the rest of the process sees it taken; the file
    // written when in place. Invalid for a new file.
    HANDLE guard = INVALID_HANDLE_VALUE;
    std::string target;  // host path of the file to replace, links followed
    // The file beside, while it has not taken the old one's place.
    HANDLE staged = INVALID_HANDLE_VALUE;
    std::string stagedPath;
    bool inPlace = false;
    bool reserved = false;
    std::string waiting;  // an in-place content not reserved yet
};

TFileReplacement::TFileReplacement() = default;

TFileReplacement::~TFileReplacement() = default;

bool TFileReplacement::Open(const std::string& fileName, DWORD shareMode) {
    Discard();
    auto state = std::make_unique<State>();
    // Opening the present file for writing makes the system's refusals; a missing file in an
    // existing folder is a new one.
    state->guard = CreateFileA(fileName.c_str(), GENERIC_WRITE, shareMode, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state->guard == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    const auto hostPath = ToHostPath(fileName);
    if (!hostPath) return Fails(ERROR_PATH_NOT_FOUND);
    state->target = *hostPath;

    struct ::stat old {};
    const bool exists = state->guard != INVALID_HANDLE_VALUE;
    if (exists) {
        if (::fstat(DescriptorOf(state->guard), &old) != 0) return Fails(ErrorFromErrno(errno));
        // A symbolic link is followed: the file it names is the one replaced.
        if (char resolved[PATH_MAX]; ::realpath(hostPath->c_str(), resolved) != nullptr)
            state->target = resolved;
        state->inPlace = old.st_nlink > 1;
    }
    if (!state->inPlace) {
        const int fd = CreateBeside(FolderOf(state->target), state->stagedPath);
        if (fd < 0) {
            // No new file beside it: an existing file is written in place, a new one cannot be.
            if (!exists) return Fails(ErrorFromErrno(errno));
            state->stagedPath.clear();
            state->inPlace = true;
        } else if (exists && !TakeOver(fd, old)) {
            ::close(fd);
            ::unlink(state->stagedPath.c_str());
            state->stagedPath.clear();
            state->inPlace = true;
        } else {
            struct ::stat made;
            ::fstat(fd, &made);
            const auto lock = detail::LockHandles();
            state->staged = detail::AddHandle(
                {fd, {made.st_dev, made.st_ino}, GENERIC_READ | GENERIC_WRITE, 0});
        }
    }
    state_ = std::move(state);
    return true;
}

bool TFileReplacement::IsOpen() const {
    return state_ != nullptr;
}

bool TFileReplacement::InPlace() const {
    return state_ && state_->inPlace;
}

bool TFileReplacement::Reserve(std::uint64_t size) {
    if (!state_) return Fails(ERROR_INVALID_HANDLE);
    if (!state_->inPlace || state_->reserved) return true;
    const int fd = DescriptorOf(state_->guard);
    if (!ReserveSpace(fd, size)) return false;
    if (::lseek(fd, 0, SEEK_SET) != 0) return Fails(ErrorFromErrno(errno));
    state_->reserved = true;
    return true;
}

HANDLE TFileReplacement::Output() const {
    if (!state_) return INVALID_HANDLE_VALUE;
    if (!state_->inPlace) return state_->staged;
    return state_->reserved ? state_->guard : INVALID_HANDLE_VALUE;
}

bool TFileReplacement::Write(const void* data, DWORD size, DWORD& done) {
    done = 0;
    if (!state_) return Fails(ERROR_INVALID_HANDLE);
    if (state_->inPlace && !state_->reserved) {
        state_->waiting.append(static_cast<const char*>(data), size);
        done = size;
        return true;
    }
    if (WriteFile(Output(), data, size, &done, nullptr)) return true;
    const DWORD error = GetLastError();
    if (state_->inPlace) {
        // The file keeps what was written, and nothing of the old content after it.
        const int fd = DescriptorOf(state_->guard);
        if (const off_t end = ::lseek(fd, 0, SEEK_CUR); end >= 0) (void)::ftruncate(fd, end);
    }
    Discard();
    return Fails(error);
}

bool TFileReplacement::Commit(bool toDisk) {
    if (!state_) return Fails(ERROR_INVALID_HANDLE);
    if (state_->inPlace && !state_->reserved) {
        const std::string content = std::move(state_->waiting);
        if (!Reserve(content.size())) {
            Discard();
            return false;
        }
        constexpr std::size_t kStep = std::size_t{1} << 30;
        for (std::size_t at = 0; at < content.size(); at += kStep) {
            DWORD done = 0;
            const auto size = static_cast<DWORD>(std::min(kStep, content.size() - at));
            if (!Write(content.data() + at, size, done)) return false;
        }
    }
    const std::unique_ptr<State> state = std::move(state_);
    if (state->inPlace) {
        const int fd = DescriptorOf(state->guard);
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(fd, end) != 0 || (toDisk && ::fdatasync(fd) != 0))
            return Fails(ErrorOrDiskFull(errno));
        return true;
    }
    if (toDisk && ::fdatasync(DescriptorOf(state->staged)) != 0)
        return Fails(ErrorOrDiskFull(errno));
    if (!CloseHandle(std::exchange(state->staged, INVALID_HANDLE_VALUE))) return false;
    if (::rename(state->stagedPath.c_str(), state->target.c_str()) != 0)
        return Fails(ErrorFromErrno(errno));
    state->stagedPath.clear();
    return true;
}

void TFileReplacement::Discard() {
    state_.reset();
}

}  // namespace win
