#include "FileOps.h"

#include <memory>
#include <string>
#include <string_view>

#include "rtl/files.h"
#include "rtl/owned_handle.h"
#include "win/fileapi.h"
#include "win/replacement.h"

namespace FileOps {

namespace {

constexpr std::string_view SFCantMove = "Cannot move file %s";

// A file that stands beside another for the length of a call: hidden, numbered until free.
constexpr int kNamesBeside = 100;

rtl::AnsiString NameBeside(const rtl::AnsiString& path, int number) {
    return rtl::ExtractFilePath(path) + ".kestrow-" + std::to_string(number) + ".tmp";
}

bool NameTaken() {
    const win::DWORD error = win::GetLastError();
    return error == win::ERROR_FILE_EXISTS || error == win::ERROR_ALREADY_EXISTS;
}

// Moves the file to a free name beside it; that name, or empty when the file cannot be moved
// (which is when it could not be deleted either).
rtl::AnsiString MoveAside(const rtl::AnsiString& path) {
    for (int number = 0; number < kNamesBeside; ++number) {
        rtl::AnsiString name = NameBeside(path, number);
        if (win::MoveFileA(path.c_str(), name.c_str())) return name;
        if (!NameTaken()) break;
    }
    return {};
}

[[noreturn]] void CannotCreate(const rtl::AnsiString& dest) {
    throw rtl::EFCreateError(rtl::Format(rtl::SFCreateError, {dest}));
}

// Refuses, as creating dest over an existing file would, a hidden or system file; the save
// routine refuses the rest (a read-only file, a file held open here, a folder, a missing folder).
void RefuseHiddenOrSystem(const rtl::AnsiString& dest) {
    const win::DWORD attributes = win::GetFileAttributesA(dest.c_str());
    if (attributes != win::INVALID_FILE_ATTRIBUTES &&
        (attributes & (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM)) != 0)
        CannotCreate(dest);
}

// A whole copy of a file, saved over its destination as every file is saved (beside it, or in
// place where a replacement would change what it is); Commit puts it in the destination's
// place. Until then, and whenever it fails, a copy made beside goes.
class StagedCopy {
  public:
    StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest);

    // False when the destination cannot take the copy now.
    bool Commit() { return out_.Commit(false); }

  private:
    win::TFileReplacement out_;
};

StagedCopy::StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);

    // Others may read the source meanwhile, none may write it. Its handle closes on every way
    // out, before a copy that cannot be completed is discarded with this object's members.
    rtl::OwnedHandle in(rtl::FileOpen(source, rtl::fmOpenRead | rtl::fmShareDenyWrite));
    if (!in.Valid()) throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {source}));
    RefuseHiddenOrSystem(dest);
    if (!out_.Open(dest, 0)) CannotCreate(dest);
    win::DWORD sizeHigh = 0;
    const win::DWORD sizeLow = win::GetFileSize(in.Get(), &sizeHigh);
    if (!out_.Reserve((std::uint64_t{sizeHigh} << 32) | sizeLow))
        throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));

    // The kernel copies what it can between the two files; the chunks go on from where it
    // stopped, finish what it cannot copy, and end the copy with their short last read.
    win::CopyByKernel(in.Get(), out_.Output());
    int count = 0;
    do {
        count = rtl::FileRead(in.Get(), buffer.get(), CopyChunkSize);
        if (count < 0) throw rtl::EReadError(rtl::AnsiString(rtl::SReadError));
        win::DWORD done = 0;
        if (count > 0 && !out_.Write(buffer.get(), static_cast<win::DWORD>(count), done))
            throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));
    } while (count >= CopyChunkSize);
}

}  // namespace

void CopyFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    StagedCopy copy(Source, Dest);
    if (!copy.Commit()) CannotCreate(Dest);
}

void MoveFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    rtl::AnsiString target = win::GetFullPathName(Dest);
    if (target.empty()) target = Dest;  // no full form (no current drive): the name as given

    if (win::MoveFileA(Source.c_str(), target.c_str())) return;
    // A missing source counts as read-only too: it has every attribute.
    if (FileHasAttributes(Source, win::FILE_ATTRIBUTE_READONLY))
        throw EFCantMove(rtl::Format(SFCantMove, {Source}));

    // All or nothing: the source steps aside before the copy takes the target's place, and
    // comes back should the target refuse it.
    StagedCopy copy(Source, target);
    const rtl::AnsiString aside = MoveAside(Source);
    if (aside.empty()) throw EFCantMove(rtl::Format(SFCantMove, {Source}));
    if (!copy.Commit()) {
        win::MoveFileA(aside.c_str(), Source.c_str());
        CannotCreate(target);
    }
    win::DeleteFileA(aside.c_str());
}

bool FileHasAttributes(const rtl::AnsiString& FileName, std::uint16_t Attr) {
    const win::DWORD mask = Attr;
    return (win::GetFileAttributesA(FileName.c_str()) & mask) == mask;
}

}  // namespace FileOps
