#pragma once
// Saving a file whole: the one routine behind every save (string lists, record files) and the
// file operations' copy.
//
// A save never leaves a half-written file where a whole replacement is possible, and never
// changes what the file is. The new content goes into a file beside the old one, made with the
// old one's owner, group and mode, and takes its place only once complete. Where a replacement
// would change what the file is (more than one hard link, an owner or group this user may not
// give, a folder that takes no new file while the file itself is writable), the file is written
// in place instead, and only after the whole new size has been reserved on disk, so that a full
// disk refuses before a byte changes. A symbolic link is followed to the file it names.

#include <cstdint>
#include <memory>
#include <string>

#include "win/types.h"

namespace win {

class TFileReplacement {
  public:
    TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;
    ~TFileReplacement();  // discards a content not committed

    // Makes ready to write the file anew. Before anything is written it refuses what creating
    // the file with this share mode refuses: a read-only file, a folder of that name, a missing
    // folder, a file that this process holds open in a way the share mode excludes. False on a
    // refusal, with the system's error code in GetLastError().
    bool Open(const std::string& fileName, DWORD shareMode);
    bool IsOpen() const;
    // Whether the file is written in place (then its bytes change from Reserve on).
    bool InPlace() const;
    // The whole new size, told before the first write: a file written in place is reserved now
    // and written straight through Output(); without it, its content waits for Commit. False
    // (ERROR_DISK_FULL) when the disk cannot take that much; nothing has changed then.
    bool Reserve(std::uint64_t size);
    // The handle that takes the new content, for writes and kernel copies of the caller's own;
    // INVALID_HANDLE_VALUE while the content of an in-place save waits for Commit.
    HANDLE Output() const;
    // Appends size bytes; done tells how many were stored. False when not all were, with the
    // error code set; a new content is then discarded and nothing will replace the file (a file
    // written in place keeps what was written).
    bool Write(const void* data, DWORD size, DWORD& done);
    // Puts the new content in place of the file; toDisk waits until it is on the disk. False
    // with the error code set when it cannot; the old file then stays as it was.
    bool Commit(bool toDisk = true);
    void Discard();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace win
