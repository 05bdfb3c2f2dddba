// Loading and saving string lists as text files.

#include <algorithm>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/file_replacement.h"
#include "rtl/owned_handle.h"

namespace rtl {

void TStrings::LoadFromFile(const AnsiString& fileName) {
    OwnedHandle file(win::CreateFileA(fileName.c_str(), win::GENERIC_READ, 0, nullptr,
                                      win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw EFOpenError(Format(SFOpenError, {fileName}));

    // A file that grows while it is read cannot keep the load going past the capacity.
    const std::size_t limit = TextCapacity() + 1;
    AnsiString text;
    char buffer[65536];
    while (text.size() < limit) {
        const auto wanted = static_cast<win::DWORD>(std::min(sizeof buffer, limit - text.size()));
        win::DWORD done = 0;
        if (!win::ReadFile(file.Get(), buffer, wanted, &done, nullptr))
            throw EReadError(AnsiString(SReadError));
        if (done == 0) break;
        text.append(buffer, done);
    }
    file.Close();

    // The text is a C string: a NUL ends it.
    if (const auto nul = text.find('\0'); nul != AnsiString::npos) text.resize(nul);
    SetText(text);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    TFileReplacement file;
    if (!file.Open(fileName, 0)) throw EFCreateError(Format(SFCreateError, {fileName}));

    const AnsiString text = Text();
    // A file written in place has its new size reserved first: a full disk refuses it whole.
    if (!file.Reserve(text.size())) throw EWriteError(AnsiString(SWriteError));
    constexpr std::size_t chunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        const auto size = static_cast<win::DWORD>(std::min(chunk, text.size() - at));
        win::DWORD done = 0;
        if (!file.Write(text.data() + at, size, done)) throw EWriteError(AnsiString(SWriteError));
    }
    if (!file.Commit()) throw EWriteError(AnsiString(SWriteError));
}

}  // namespace rtl
