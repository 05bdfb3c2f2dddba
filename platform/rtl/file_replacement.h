#pragma once
// Writing a file whole or not at all: the new content goes into a file beside the old one and
// takes its place only once complete, so that a failed save (a full disk) leaves the old file
// exactly as it was. The replaced file keeps its permissions, and a symbolic link is followed
// to the file it names.

#include <memory>

#include "rtl/owned_handle.h"
#include "rtl/system.h"

namespace rtl {

class TFileReplacement {
  public:
    TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;
    ~TFileReplacement();  // discards a content not committed

    // Makes ready to write the file anew. Before anything is written it refuses what creating
    // the file with this share mode refuses: a read-only file, a folder of that name, a missing
    // folder, a file that this process holds open in a way the share mode excludes. False on a
    // refusal, with the system's error code in win::GetLastError().
    bool Open(const AnsiString& fileName, win::DWORD shareMode);
    bool IsOpen() const;
    // Appends size bytes; done tells how many were stored. False when not all were, with the
    // error code set; the new content is then discarded and nothing will replace the file.
    bool Write(const void* data, win::DWORD size, win::DWORD& done);
    // Puts the new content in place of the file. False with the error code set when it cannot;
    // the old file then stays as it was.
    bool Commit();
    void Discard();

  private:
    struct Target;
    std::unique_ptr<Target> target_;
    // The old file, held so that the rest of the process sees it open for writing meanwhile.
    OwnedHandle guard_;
};

}  // namespace rtl
