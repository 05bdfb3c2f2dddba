/*
 * Implements typed files over two owners: handle_ for a file opened by Reset, and rewrite_ for a
 * file being saved anew by Rewrite. At most one is open, because each opening step closes the
 * other first. Read, Write and Eof check RequireOpen, then act on whichever is open. Every failure
 * goes through Fail, which closes both before it throws, so a caught error leaves the object
 * closed.
 */
#include "rtl/recordfile.h"

#include "rtl/exceptions.h"

namespace rtl {

namespace {

constexpr win::DWORD kOthersMayRead = win::FILE_SHARE_READ;

}  // namespace

// A non-positive size becomes 1, so each read or write moves at least one byte.
TRecordFile::TRecordFile(int recordSize) : recordSize_(recordSize > 0 ? recordSize : 1) {}

void TRecordFile::AssignFile(const AnsiString& fileName) {
    // A new name drops an unfinished rewrite without saving it.
    handle_.Close();
    rewrite_.Discard();
    fileName_ = fileName;
}

void TRecordFile::Reset(unsigned mode) {
    handle_.Close();
    rewrite_.Discard();
    // Any mode whose low bits are not fmOpenRead, including fmOpenWrite (1), opens for reading and
    // writing.
    const win::DWORD access =
        (mode & 3) == fmOpenRead ? win::GENERIC_READ : win::GENERIC_READ | win::GENERIC_WRITE;
    handle_ =
        OwnedHandle(win::CreateFileA(fileName_.c_str(), access, kOthersMayRead, nullptr,
                                     win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle_.Valid()) FailWithLastError();
}

void TRecordFile::Rewrite() {
    handle_.Close();
    // rewrite_.Open discards any earlier unsaved rewrite before starting.
    if (!rewrite_.Open(fileName_, kOthersMayRead)) FailWithLastError();
}

void TRecordFile::Read(void* record) {
    RequireOpen();
    // A file being written anew stands at its end.
    if (!handle_.Valid()) Fail(kShortReadError);
    win::DWORD done = 0;
    if (!win::ReadFile(handle_.Get(), record, static_cast<win::DWORD>(recordSize_), &done, nullptr))
        FailWithLastError();
    // A read ending partway, e.g. 6 bytes left of an 8-byte record, raises 100 and closes the
    // file.
    if (done != static_cast<win::DWORD>(recordSize_)) Fail(kShortReadError);
}

void TRecordFile::Write(const void* record) {
    RequireOpen();
    const auto size = static_cast<win::DWORD>(recordSize_);
    win::DWORD done = 0;
    // Records go to the handle from Reset when there is one, otherwise into the save begun by
    // Rewrite.
    const bool written = handle_.Valid()
                             ? win::WriteFile(handle_.Get(), record, size, &done, nullptr) != 0
                             : rewrite_.Write(record, size, done);
    // Part of the record stored is a short write, whatever stopped the rest.
    if (!written && done == 0) FailWithLastError();
    // For example, 3 of 8 bytes written raises 101.
    if (done != size) Fail(kShortWriteError);
}

bool TRecordFile::Eof() {
    RequireOpen();
    if (!handle_.Valid()) return true;
    win::DWORD sizeHigh = 0;
    // The error is cleared first because 0xFFFFFFFF is also a valid low word of a size; only a set
    // error marks failure.
    win::SetLastError(win::ERROR_SUCCESS);
    const win::DWORD sizeLow = win::GetFileSize(handle_.Get(), &sizeHigh);
    if (sizeLow == 0xFFFFFFFF && win::GetLastError() != win::ERROR_SUCCESS) FailWithLastError();
    win::LONG positionHigh = 0;
    win::SetLastError(win::ERROR_SUCCESS);
    const win::DWORD positionLow =
        win::SetFilePointer(handle_.Get(), 0, &positionHigh, win::FILE_CURRENT);
    if (positionLow == 0xFFFFFFFF && win::GetLastError() != win::ERROR_SUCCESS) FailWithLastError();
    const std::uint64_t size = (std::uint64_t{sizeHigh} << 32) | sizeLow;
    const std::uint64_t position =
        (std::uint64_t{static_cast<std::uint32_t>(positionHigh)} << 32) | positionLow;
    return position >= size;
}

void TRecordFile::CloseFile() {
    // A file written in place takes its records only now, once their room is reserved: a disk
    // without that room is a short write, with the old file unchanged.
    if (rewrite_.IsOpen() && !rewrite_.Commit())
        Fail(win::GetLastError() == win::ERROR_DISK_FULL ? kShortWriteError : win::GetLastError());
    // A failure reported on closing raises too; Fail then finds the handle already released.
    if (handle_.Valid() && !handle_.Close()) FailWithLastError();
}

void TRecordFile::RequireOpen() {
    // Raises 103, closing nothing, since nothing is open.
    if (!IsOpen()) Fail(kFileNotOpenError);
}

void TRecordFile::FailWithLastError() {
    Fail(win::GetLastError());
}

void TRecordFile::Fail(unsigned code) {
    // Both owners are closed before the throw, so a discarded rewrite leaves the old file as it
    // was.
    handle_.Close();
    rewrite_.Discard();
    throw EInOutError(static_cast<int>(code));
}

}  // namespace rtl
