#include "FileOps.h"

#include <memory>
#include <string>
#include <string_view>

#include "rtl/files.h"
#include "rtl/owned_handle.h"
#include "win/fileapi.h"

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

// A new file beside path, open for reading and writing without sharing; its name in `name`
// (left empty when none could be made).
rtl::OwnedHandle CreateBeside(const rtl::AnsiString& path, rtl::AnsiString& name) {
    for (int number = 0; number < kNamesBeside; ++number) {
        name = NameBeside(path, number);
        rtl::OwnedHandle file(win::CreateFileA(name.c_str(), win::GENERIC_READ | win::GENERIC_WRITE,
                                               0, nullptr, win::CREATE_NEW,
                                               win::FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.Valid()) return file;
        if (!NameTaken()) break;
    }
    name.clear();
    return rtl::OwnedHandle();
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

// Whether dest is an existing file that a copy may replace. Refuses, as creating it over the
// old one would, a file held open here without sharing, a read-only, hidden or system file, a
// folder, and a name in a folder that is not there.
bool ReplacesExisting(const rtl::AnsiString& dest) {
    rtl::OwnedHandle existing(rtl::FileOpen(dest, rtl::fmOpenWrite | rtl::fmShareExclusive));
    if (!existing.Valid()) {
        if (win::GetLastError() == win::ERROR_FILE_NOT_FOUND) return false;
        CannotCreate(dest);
    }
    if ((win::GetFileAttributesA(dest.c_str()) &
         (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM)) != 0)
        CannotCreate(dest);
    return true;
}

// A file of this call's own, deleted when it goes unless it was handed on.
class OwnFile {
  public:
    OwnFile() = default;
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    ~OwnFile() {
        if (!name.empty()) win::DeleteFileA(name.c_str());
    }
    rtl::AnsiString name;  // empty when there is none
};

// A whole copy of a file, made beside its destination; Commit puts it in the destination's
// place. Until then, and whenever it fails, the destination is as it was and the copy goes.
class StagedCopy {
  public:
    StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest);

    // False when the destination cannot take the copy now; nothing has changed then.
    bool Commit();

  private:
    rtl::AnsiString dest_;
    bool replaces_ = false;
    OwnFile staged_;
};

StagedCopy::StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest) : dest_(dest) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);

    // Others may read the source meanwhile, none may write it. Both handles close on every way
    // out, before a copy that cannot be completed is deleted with this object's members.
    rtl::OwnedHandle in(rtl::FileOpen(source, rtl::fmOpenRead | rtl::fmShareDenyWrite));
    if (!in.Valid()) throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {source}));
    replaces_ = ReplacesExisting(dest);
    rtl::OwnedHandle out(CreateBeside(dest, staged_.name));
    if (!out.Valid()) CannotCreate(dest);

    // The kernel copies what it can between the two files; the chunks go on from where it
    // stopped, finish what it cannot copy, and end the copy with their short last read.
    win::CopyByKernel(in.Get(), out.Get());
    int count = 0;
    do {
        count = rtl::FileRead(in.Get(), buffer.get(), CopyChunkSize);
        if (count < 0) throw rtl::EReadError(rtl::AnsiString(rtl::SReadError));
        if (count > 0 && rtl::FileWrite(out.Get(), buffer.get(), count) != count)
            throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));
    } while (count >= CopyChunkSize);
    if (!out.Close()) throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));
}

bool StagedCopy::Commit() {
    const char* staged = staged_.name.c_str();
    const bool placed = replaces_ ? win::ReplaceFileA(dest_.c_str(), staged)
                                  : win::MoveFileA(staged, dest_.c_str());
    if (placed) staged_.name.clear();
    return placed;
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
