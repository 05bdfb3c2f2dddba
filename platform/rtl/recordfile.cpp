#include "rtl/recordfile.h"

#include "rtl/exceptions.h"

namespace rtl {

TRecordFile::TRecordFile(int recordSize) : recordSize_(recordSize > 0 ? recordSize : 1) {}

void TRecordFile::AssignFile(const AnsiString& fileName) {
    handle_.Close();
    fileName_ = fileName;
}

void TRecordFile::Reset() { Open(win::OPEN_EXISTING); }

void TRecordFile::Rewrite() { Open(win::CREATE_ALWAYS); }

void TRecordFile::Open(unsigned creationDisposition) {
    handle_.Close();
    handle_ = OwnedHandle(win::CreateFileA(fileName_.c_str(), win::GENERIC_READ | win::GENERIC_WRITE,
                                           win::FILE_SHARE_READ, nullptr, creationDisposition,
                                           win::FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle_.Valid()) Fail(win::GetLastError());
}

void TRecordFile::Read(void* record) {
    RequireOpen();
    win::DWORD done = 0;
    if (!win::ReadFile(handle_.Get(), record, static_cast<win::DWORD>(recordSize_), &done,
                       nullptr))
        FailWithLastError();
    if (done != static_cast<win::DWORD>(recordSize_)) Fail(kShortReadError);
}

void TRecordFile::Write(const void* record) {
    RequireOpen();
    win::DWORD done = 0;
    const bool written = win::WriteFile(handle_.Get(), record,
                                        static_cast<win::DWORD>(recordSize_), &done, nullptr);
    // Part of the record stored is a short write, whatever stopped the rest.
    if (!written && done == 0) FailWithLastError();
    if (done != static_cast<win::DWORD>(recordSize_)) Fail(kShortWriteError);
}

bool TRecordFile::Eof() {
    RequireOpen();
    win::DWORD sizeHigh = 0;
    win::SetLastError(win::ERROR_SUCCESS);
    const win::DWORD sizeLow = win::GetFileSize(handle_.Get(), &sizeHigh);
    if (sizeLow == 0xFFFFFFFF && win::GetLastError() != win::ERROR_SUCCESS) FailWithLastError();
    win::LONG positionHigh = 0;
    win::SetLastError(win::ERROR_SUCCESS);
    const win::DWORD positionLow =
        win::SetFilePointer(handle_.Get(), 0, &positionHigh, win::FILE_CURRENT);
    if (positionLow == 0xFFFFFFFF && win::GetLastError() != win::ERROR_SUCCESS)
        FailWithLastError();
    const std::uint64_t size = (std::uint64_t{sizeHigh} << 32) | sizeLow;
    const std::uint64_t position =
        (std::uint64_t{static_cast<std::uint32_t>(positionHigh)} << 32) | positionLow;
    return position >= size;
}

void TRecordFile::CloseFile() {
    if (!handle_.Valid()) return;
    if (!handle_.Close()) Fail(win::GetLastError());
}

void TRecordFile::RequireOpen() {
    if (!handle_.Valid()) Fail(kFileNotOpenError);
}

void TRecordFile::FailWithLastError() { Fail(win::GetLastError()); }

void TRecordFile::Fail(unsigned code) {
    handle_.Close();
    throw EInOutError(static_cast<int>(code));
}

}  // namespace rtl
