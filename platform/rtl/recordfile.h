#pragma once
// Files of fixed-size records (typed files).
//
// Every operation checks its outcome and raises EInOutError with the system's error code
// (2 file not found, 5 access denied, 32 sharing violation, ...), 100 when a read returns less
// than a record, 101 when a write writes less than a record, 103 for a file that is not open.
// A failing operation closes the file before it raises, so CloseFile on a file that is no longer
// open does nothing, and the destructor closes a file that is still open.

#include <cstdint>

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
    bool IsOpen() const { return handle_.Valid(); }

    void AssignFile(const AnsiString& fileName);
    // Opens the existing file for reading and writing; others may read it but not write it.
    void Reset();
    // Creates the file, or empties it, for reading and writing; others may read it meanwhile.
    void Rewrite();
    // One record into record, which holds RecordSize() bytes.
    void Read(void* record);
    void Write(const void* record);
    // True when the position lies at or after the end of the file.
    bool Eof();
    void CloseFile();

private:
    void Open(unsigned creationDisposition);
    [[noreturn]] void Fail(unsigned code);
    [[noreturn]] void FailWithLastError();
    void RequireOpen();

    int recordSize_;
    AnsiString fileName_;
    OwnedHandle handle_;
};

// The I/O error codes of the runtime's own.
inline constexpr int kShortReadError = 100;
inline constexpr int kShortWriteError = 101;
inline constexpr int kFileNotOpenError = 103;

}  // namespace rtl
