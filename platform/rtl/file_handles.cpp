// File handles of the runtime, over the Windows file API.

#include "rtl/files.h"

#include "win/fileapi.h"

namespace rtl {

THandle FileOpen(const AnsiString& fileName, unsigned mode) {
    constexpr win::DWORD access[] = {win::GENERIC_READ, win::GENERIC_WRITE,
                                     win::GENERIC_READ | win::GENERIC_WRITE};
    constexpr win::DWORD share[] = {0, 0, win::FILE_SHARE_READ, win::FILE_SHARE_WRITE,
                                    win::FILE_SHARE_READ | win::FILE_SHARE_WRITE};
    // The low two bits choose the access and bits 4 to 7 choose the sharing. For example,
    // fmOpenReadWrite | fmShareDenyWrite = 0x22 gives access index 2 (read and write) and share
    // index 2 (FILE_SHARE_READ), so others may only read. Compat and exclusive both share nothing.
    const unsigned accessIndex = mode & 0x03;
    const unsigned shareIndex = (mode & 0xF0) >> 4;
    // An access value of 3, or a share value above 4, fails the way a system refusal would: an
    // invalid handle, with the last error set.
    if (accessIndex > 2 || shareIndex > 4) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return win::INVALID_HANDLE_VALUE;
    }
    // OPEN_EXISTING makes a missing file a failure rather than a new file.
    return win::CreateFileA(fileName.c_str(), access[accessIndex], share[shareIndex], nullptr,
                            win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr);
}

THandle FileCreate(const AnsiString& fileName) {
    return win::CreateFileA(fileName.c_str(), win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                            win::CREATE_ALWAYS, win::FILE_ATTRIBUTE_NORMAL, nullptr);
}

int FileRead(THandle handle, void* buffer, int count) {
    // A negative count is refused before the cast to DWORD, which would turn it into a huge size.
    if (count < 0) return -1;
    win::DWORD done = 0;
    // A successful call may move fewer bytes than asked, and that count is returned rather than
    // -1.
    if (!win::ReadFile(handle, buffer, static_cast<win::DWORD>(count), &done, nullptr)) return -1;
    return static_cast<int>(done);
}

int FileWrite(THandle handle, const void* buffer, int count) {
    if (count < 0) return -1;
    win::DWORD done = 0;
    if (!win::WriteFile(handle, buffer, static_cast<win::DWORD>(count), &done, nullptr)) return -1;
    return static_cast<int>(done);
}

void FileClose(THandle handle) {
    win::CloseHandle(handle);
}

}  // namespace rtl
