#include "win/readlease.h"

#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "win/drives.h"
#include "win/handletable.h"

namespace win {

namespace {

// The system tells a lease holder of a break with SIGIO, whose default action ends the process.
// While this process holds leases, a SIGIO that nothing handles is ignored (a break is read from
// the lease itself), and its action is put back once the last lease goes. A program that handles
// SIGIO itself takes no leases, so that its handler meets no signal it did not ask for.
std::mutex leaseSignalMutex;
int leasesHeld = 0;
bool signalIgnoredHere = false;
struct sigaction signalBefore {};

bool QuietLeaseSignal() {
    const std::lock_guard lock(leaseSignalMutex);
    if (leasesHeld == 0) {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) != 0) return false;
        const bool plain = (current.sa_flags & SA_SIGINFO) == 0;
        if (plain && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            if (::sigaction(SIGIO, &ignore, nullptr) != 0) return false;
            signalBefore = current;
            signalIgnoredHere = true;
        } else if (!(plain && current.sa_handler == SIG_IGN)) {
            return false;
        }
    }
    ++leasesHeld;
    return true;
}

void RestoreLeaseSignal() {
    const std::lock_guard lock(leaseSignalMutex);
    if (--leasesHeld > 0 || !signalIgnoredHere) return;
    ::sigaction(SIGIO, &signalBefore, nullptr);
    signalIgnoredHere = false;
}

bool SameTime(const struct ::timespec& a, const struct ::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether hostPath names the noted file with the size it had, and the change time it had (or,
// after a rename, which changes that, the modification time).
bool SameFileAsNoted(const std::string& hostPath, const struct ::stat& noted, bool renamed) {
    struct ::stat now;
    if (hostPath.empty() || ::stat(hostPath.c_str(), &now) != 0) return false;
    return now.st_dev == noted.st_dev && now.st_ino == noted.st_ino &&
           now.st_size == noted.st_size &&
           (renamed ? SameTime(now.st_mtim, noted.st_mtim) : SameTime(now.st_ctim, noted.st_ctim));
}

}  // namespace

TReadLease::TReadLease(HANDLE file, const std::string& fileName) {
    const auto open = detail::FindHandle(file);
    if (!open) return;
    fd_ = ::fcntl(open->fd, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (QuietLeaseSignal()) {
        if (::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0) {
            state_ = State::kHeld;
        } else {
            const int err = errno;
            RestoreLeaseSignal();
            if (err == EAGAIN) state_ = State::kWrittenElsewhere;
        }
    }
    // The file as it is now that no other process may write it, where a lease says so.
    if (::fstat(fd_, &noted_) != 0) noted_ = {};
    if (const auto hostPath = ToHostPath(fileName)) hostPath_ = *hostPath;
}

TReadLease::~TReadLease() {
    if (state_ == State::kHeld) {
        ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        RestoreLeaseSignal();
    }
    if (fd_ >= 0) ::close(fd_);
}

bool TReadLease::Broken() const {
    // A lease that is being broken, or that the system has taken back, reads as no lease.
    return state_ == State::kHeld && ::fcntl(fd_, F_GETLEASE) != F_RDLCK;
}

bool TReadLease::Unchanged() const {
    return state_ != State::kWrittenElsewhere && !Broken() &&
           SameFileAsNoted(hostPath_, noted_, false);
}

bool TReadLease::Names(const std::string& fileName) const {
    const auto hostPath = ToHostPath(fileName);
    return hostPath && SameFileAsNoted(*hostPath, noted_, true);
}

}  // namespace win
