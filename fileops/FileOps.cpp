#include "FileOps.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/files.h"
#include "rtl/owned_handle.h"
#include "win/fileapi.h"
#include "win/readlease.h"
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

// The source of a move, moved to a free name beside it until the move is done, so that a source
// that cannot go is known before the target changes. Goes back to its name unless deleted.
class SourceAside {
  public:
    explicit SourceAside(const rtl::AnsiString& source) : source_(source) {
        for (int number = 0; number < kNamesBeside; ++number) {
            aside_ = NameBeside(source, number);
            if (win::MoveFileA(source.c_str(), aside_.c_str())) return;
            if (!NameTaken()) break;
        }
        aside_.clear();
    }
    SourceAside(const SourceAside&) = delete;
    SourceAside& operator=(const SourceAside&) = delete;
    ~SourceAside() {
        if (!aside_.empty()) win::MoveFileA(aside_.c_str(), source_.c_str());
    }

    // False when the source could not be moved (which is when it could not be deleted either).
    bool Moved() const { return !aside_.empty(); }
    const rtl::AnsiString& Name() const { return aside_; }
    void Delete() {
        win::DeleteFileA(aside_.c_str());
        aside_.clear();
    }

  private:
    rtl::AnsiString source_;
    rtl::AnsiString aside_;  // empty when not aside
};

[[noreturn]] void CannotCreate(const rtl::AnsiString& dest) {
    throw rtl::EFCreateError(rtl::Format(rtl::SFCreateError, {dest}));
}

[[noreturn]] void CannotMove(const rtl::AnsiString& source) {
    throw EFCantMove(rtl::Format(SFCantMove, {source}));
}

// Refuses, as creating dest over an existing file would, a hidden or system file; the save
// routine refuses the rest (a read-only file, a file held open here, a folder, a missing folder).
void RefuseHiddenOrSystem(const rtl::AnsiString& dest) {
    const win::DWORD attributes = win::GetFileAttributesA(dest.c_str());
    if (attributes != win::INVALID_FILE_ATTRIBUTES &&
        (attributes & (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM)) != 0)
        CannotCreate(dest);
}

std::function<void()>& CopyStepHook() {
    static std::function<void()> hook;
    return hook;
}

// The bytes the kernel copies between two looks at the source: small enough that a program
// that wants to write the source waits only briefly for the copy to give it up.
constexpr std::int64_t kKernelStep = std::int64_t{8} << 20;

// A whole copy of a file, saved over its destination as every file is saved (beside it, or in
// place where a replacement would change what it is). Other processes may read the source
// meanwhile, none may write it, as far as the system allows (win/readlease.h). Commit puts
// the copy in the destination's place; until then, and whenever it fails, a copy made beside
// goes.
class StagedCopy {
  public:
    // Opens both files; raises EFOpenError and EFCreateError.
    StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest);

    // Whether the destination is written in place: it then changes as the copy goes.
    bool InPlace() const { return out_.InPlace(); }
    // Copies the source whole; false when another process asked to write it meanwhile.
    // Raises EReadError and EWriteError.
    bool Copy();
    // See TReadLease.
    bool SourceUnchanged() const { return lease_->Unchanged(); }
    bool SourceWritten() const { return lease_->Broken(); }
    bool IsSource(const rtl::AnsiString& name) const { return lease_->Names(name); }
    // False when the destination cannot take the copy now.
    bool Commit() { return out_.Commit(false); }

  private:
    // Gives the hook of the tests its turn; false once the source is no longer held.
    bool Step() const;

    rtl::OwnedHandle in_;
    std::optional<win::TReadLease> lease_;
    win::TFileReplacement out_;
};

// Others may read the source, none may write it; this call itself may move it aside.
StagedCopy::StagedCopy(const rtl::AnsiString& source, const rtl::AnsiString& dest)
    : in_(win::CreateFileA(source.c_str(), win::GENERIC_READ,
                           win::FILE_SHARE_READ | win::FILE_SHARE_DELETE, nullptr,
                           win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // A file that another process holds open for writing cannot be opened denying writers.
    if (in_.Valid()) lease_.emplace(in_.Get(), source);
    if (!in_.Valid() || !lease_->Taken())
        throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {source}));
    RefuseHiddenOrSystem(dest);
    if (!out_.Open(dest, 0)) CannotCreate(dest);
}

bool StagedCopy::Step() const {
    if (const auto& hook = CopyStepHook()) hook();
    return !lease_->Broken();
}

bool StagedCopy::Copy() {
    const auto buffer = std::make_unique_for_overwrite<char[]>(CopyChunkSize);
    win::DWORD sizeHigh = 0;
    const win::DWORD sizeLow = win::GetFileSize(in_.Get(), &sizeHigh);
    if (!out_.Reserve((std::uint64_t{sizeHigh} << 32) | sizeLow))
        throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));

    // The kernel copies what it can between the two files; the chunks go on from where it
    // stopped, finish what it cannot copy, and end the copy with their short last read.
    for (;;) {
        const std::int64_t copied = win::CopyByKernel(in_.Get(), out_.Output(), kKernelStep);
        if (!Step()) return false;
        if (copied < kKernelStep) break;
    }
    int count = 0;
    do {
        count = rtl::FileRead(in_.Get(), buffer.get(), CopyChunkSize);
        if (count < 0) throw rtl::EReadError(rtl::AnsiString(rtl::SReadError));
        win::DWORD done = 0;
        if (count > 0 && !out_.Write(buffer.get(), static_cast<win::DWORD>(count), done))
            throw rtl::EWriteError(rtl::AnsiString(rtl::SWriteError));
        if (!Step()) return false;
    } while (count >= CopyChunkSize);
    return true;
}

}  // namespace

void SetCopyStepHook(std::function<void()> hook) {
    CopyStepHook() = std::move(hook);
}

void CopyFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    StagedCopy copy(Source, Dest);
    if (!copy.Copy()) throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {Source}));
    if (!copy.Commit()) CannotCreate(Dest);
}

void MoveFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest) {
    rtl::AnsiString target = win::GetFullPathName(Dest);
    if (target.empty()) target = Dest;  // no full form (no current drive): the name as given

    if (win::MoveFileA(Source.c_str(), target.c_str())) return;
    // A missing source counts as read-only too: it has every attribute.
    if (FileHasAttributes(Source, win::FILE_ATTRIBUTE_READONLY)) CannotMove(Source);

    // All or nothing: the source steps aside before the copy takes the target's place (before
    // the copy begins where the target is written in place), and comes back should the move
    // fail. It is deleted only when it is still the file copied, which no other process wrote.
    StagedCopy copy(Source, target);
    std::optional<SourceAside> aside;
    const auto stepAside = [&] {
        if (!copy.SourceUnchanged()) CannotMove(Source);
        aside.emplace(Source);
        if (!aside->Moved()) CannotMove(Source);
    };
    if (copy.InPlace()) stepAside();
    if (!copy.Copy()) CannotMove(Source);
    if (!aside) stepAside();
    // Still the file copied, and nothing written to it by another program.
    if (copy.SourceWritten() || !copy.IsSource(aside->Name())) CannotMove(Source);
    if (!copy.Commit()) CannotCreate(target);
    aside->Delete();
}

bool FileHasAttributes(const rtl::AnsiString& FileName, std::uint16_t Attr) {
    const win::DWORD mask = Attr;
    return (win::GetFileAttributesA(FileName.c_str()) & mask) == mask;
}

}  // namespace FileOps
