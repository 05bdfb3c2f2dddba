#pragma once
// Files of fixed-size records (typed files).
//
// Every operation checks its outcome and raises EInOutError with the system's error code
// (2 file not found, 5 access denied, 32 sharing violation, ...), 100 when a read returns less
// than a record, 101 when a write writes less than a record, 103 for a file that is not open.
// A failing operation closes the file before it raises, so CloseFile on a file that is no longer
// open does nothing, and the destructor closes a file that is still open.
//
// A file made by Rewrite is saved whole (win/replacement.h): written beside the old one, it
// takes its place when CloseFile succeeds; written in place, it changes only at CloseFile. A
// failed write, or a file never closed, leaves the old file as it was.

#include <cstdint>

#include "rtl/file_replacement.h"
#include "rtl/files.h"
#include "rtl/owned_handle.h"
#include "rtl/system.h"

namespace rtl {

class TRecordFile {
  public:
    explicit TRecordFile(int recordSize);
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;
    ~TRecordFile() = default;

    int RecordSize() const { return recordSize_; }
    bool IsOpen() const { return handle_.Valid() || rewrite_.IsOpen(); }

    void AssignFile(const AnsiString& fileName);
    // Opens the existing file for reading and writing (mode fmOpenReadWrite) or for reading
    // only (fmOpenRead); others may read it but not write it.
    void Reset(unsigned mode = fmOpenReadWrite);
    // Starts the file anew, to be written record after record; others may read the old one
    // meanwhile.
    void Rewrite();
    // One record into record, which holds RecordSize() bytes.
    void Read(void* record);
    void Write(const void* record);
    // True when the position lies at or after the end of the file (always, while rewriting).
    bool Eof();
    void CloseFile();

  private:
    [[noreturn]] void Fail(unsigned code);
    [[noreturn]] void FailWithLastError();
    void RequireOpen();

    int recordSize_;
    AnsiString fileName_;
    OwnedHandle handle_;        // after Reset
    TFileReplacement rewrite_;  // after Rewrite
};

// The I/O error codes of the runtime's own.
inline constexpr int kShortReadError = 100;
inline constexpr int kShortWriteError = 101;
inline constexpr int kFileNotOpenError = 103;

}  // namespace rtl
