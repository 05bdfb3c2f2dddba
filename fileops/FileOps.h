#pragma once
// The disk browser's file work that is more than one system call: copying a file in fixed
// chunks, moving a file in one step or else by copy and delete, testing attribute bits, and
// opening a file with its program. Failures are raised, never caught here.

#include <cstdint>
#include <functional>

#include "rtl/exceptions.h"
#include "rtl/system.h"
#include "win/types.h"

namespace FileOps {

// The copy buffer's size: every read of a copy asks for this many bytes.
inline constexpr std::int32_t CopyChunkSize = 8192;

// A move that can neither rename the file nor copy and delete it.
class EFCantMove : public rtl::EStreamError {
  public:
    using rtl::EStreamError::EStreamError;
};

// Dest gets the bytes of Source and nothing else of it (a new time, normal attributes). An
// existing Dest is saved over as every file is (win/replacement.h): it keeps its owner, group
// and permissions, and is either replaced whole or left as it was. Other programs may read
// Source meanwhile, none may write it: one that holds it open for writing, or starts to write
// it during the copy, makes the copy fail with EFOpenError. Raises EFOpenError or EFCreateError
// with the path as given, and EReadError or EWriteError when the copy cannot be completed.
void CopyFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest);

// Renames Source to the full path of Dest, or else copies it there and deletes Source, all or
// nothing. Raises EFCantMove when the rename fails and Source is read-only or missing, when
// Source could not be deleted, and when another program wrote or replaced Source during the
// copy (the copy then goes, Source stays); a failed copy passes on and leaves Source in place.
void MoveFileTo(const rtl::AnsiString& Source, const rtl::AnsiString& Dest);

// Runs hook after each step of every copy, so that a test can act while a copy runs; an empty
// hook removes it.
void SetCopyStepHook(std::function<void()> hook);

bool FileHasAttributes(const rtl::AnsiString& FileName, std::uint16_t Attr);

// Opens the file with its default action through the shell, on behalf of the main window;
// returns the shell's value (above 32 when the file was opened).
win::HINSTANCE ShellOpenFile(const rtl::AnsiString& FileName, const rtl::AnsiString& Params,
                             const rtl::AnsiString& DefaultDir, std::int32_t ShowCmd);

}  // namespace FileOps
