#pragma once
// Keeping other processes from writing a file that this process reads whole (a copy's source).
//
// Share modes bind this process's handles only. Across processes a read lease stands for "others
// may read, none may write", as far as Linux allows: the system refuses it while another process
// holds the file open for writing, and breaks it when one opens the file so (that opener waits
// until the lease is given back, or until the system's lease-break time has passed). Where no
// lease can be had (a file of another owner, a filesystem without leases), what the file was is
// noted instead, so that a change can be told afterwards.

#include <string>

#include <sys/stat.h>

#include "win/types.h"

namespace win {

class TReadLease {
  public:
    // file: a handle open for reading only; fileName: the Windows name it was opened by. The
    // lease outlives the handle.
    TReadLease(HANDLE file, const std::string& fileName);
    TReadLease(const TReadLease&) = delete;
    TReadLease& operator=(const TReadLease&) = delete;
    ~TReadLease();  // gives the lease back

    // False when another process holds the file open for writing: no lease then.
    bool Taken() const { return state_ != State::kWrittenElsewhere; }
    // True once another process has asked to write the file since the lease was taken.
    bool Broken() const;
    // Whether no other process may have changed the file: the lease holds, and the name still
    // names the file, with the size and change time it had when the lease was taken.
    bool Unchanged() const;
    // Whether fileName names the file, with the size and modification time it had (which a
    // rename of it keeps).
    bool Names(const std::string& fileName) const;

  private:
    enum class State { kHeld, kWrittenElsewhere, kNone };
    State state_ = State::kNone;
    int fd_ = -1;  // a descriptor of the lease's own, on the handle's open file
    std::string hostPath_;
    struct ::stat noted_ {};
};

}  // namespace win
