// GetFullPathNameA: a name made full against the current directory, by text alone.
#include <cstring>

#include "win/fileapi.h"
#include "win/hostpath.h"

namespace win {

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto full = detail::MakeFullPath(fileName);
    if (!full) return 0;
    const std::string text = detail::FormatPath(*full);
    // Counts the NUL: for "C:\dir\f", 8 characters, needed is 9, so a buffer of 8 gets nothing
    // copied and 9 returned.
    const auto needed = static_cast<DWORD>(text.size() + 1);
    if (buffer == nullptr || bufferLength < needed) return needed;
    std::memcpy(buffer, text.c_str(), needed);
    if (filePart != nullptr) {
        // Only a path that ends in a name gets a file part, just after the last backslash;
        // "C:\dir\" and "C:\" give nullptr.
        const bool endsInName = !full->parts.empty() && !full->trailingSeparator;
        *filePart = endsInName ? buffer + text.rfind('\\') + 1 : nullptr;
    }
    // On success the length leaves out the NUL.
    return needed - 1;
}

std::string GetFullPathName(const std::string& fileName) {
    const auto full = detail::MakeFullPath(fileName);
    return full ? detail::FormatPath(*full) : std::string();
}

}  // namespace win
