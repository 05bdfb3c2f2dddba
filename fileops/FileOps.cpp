#include "FileOps.h"

#include <memory>
#include <string_view>

#include "rtl/files.h"
#include "rtl/owned_handle.h"
#include "win/fileapi.h"

namespace FileOps {

namespace {

constexpr std::string_view SFCantMove = "Cannot move file %s";

// A copy that cannot be completed must not pass for a whole one: its cut destination goes.
template <class Error>
[[noreturn]] void AbandonCopy(rtl::OwnedHandle& dest, const rtl::AnsiString& destName,
                              std::string_view message) {
    dest.Close();
    win::DeleteFileA(destName.c_str());
    throw Error(rtl::AnsiString(message));
}

}  // namespace

void CopyFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);

    // Others may read the source meanwhile, none may write it.
    // Both are closed on every way out of the copy.
    rtl::OwnedHandle source(rtl::FileOpen(Source, rtl::fmOpenRead | rtl::fmShareDenyWrite));
    if (!source.Valid()) throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {Source}));
    rtl::OwnedHandle dest(rtl::FileCreate(Dest));
    if (!dest.Valid()) throw rtl::EFCreateError(rtl::Format(rtl::SFCreateError, {Dest}));

    int count = 0;
    do {
        count = rtl::FileRead(source.Get(), buffer.get(), CopyChunkSize);
        if (count < 0) AbandonCopy<rtl::EReadError>(dest, Dest, rtl::SReadError);
        if (count > 0 && rtl::FileWrite(dest.Get(), buffer.get(), count) != count)
            AbandonCopy<rtl::EWriteError>(dest, Dest, rtl::SWriteError);
    } while (count >= CopyChunkSize);
}

void MoveFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    rtl::AnsiString target = win::GetFullPathName(Dest);
    if (target.empty()) target = Dest;  // no full form (no current drive): the name as given

    if (win::MoveFileA(Source.c_str(), target.c_str())) return;
    // A missing source counts as read-only too: it has every attribute.
    if (FileHasAttributes(Source, win::FILE_ATTRIBUTE_READONLY))
        throw EFCantMove(rtl::Format(SFCantMove, {Source}));
    CopyFileTo(Source, target);
    // A source that will not go stays beside its copy; nothing is reported.
    win::DeleteFileA(Source.c_str());
}

bool FileHasAttributes(const rtl::AnsiString& FileName, std::uint16_t Attr) {
    const win::DWORD mask = Attr;
    return (win::GetFileAttributesA(FileName.c_str()) & mask) == mask;
}

}  // namespace FileOps
