// ShellOpenFile lives apart from the file routines so that a program calling only it links
// nothing else of the unit.
#include "FileOps.h"

#include "shell/mainwindow.h"
#include "shell/shellexecute.h"

namespace FileOps {

win::HINSTANCE ShellOpenFile(const rtl::AnsiString& FileName, const rtl::AnsiString& Params,
                             const rtl::AnsiString& DefaultDir, std::int32_t ShowCmd) {
    // Empty strings go over as empty texts, never as null pointers.
    return shell::ShellExecuteA(shell::MainWindow(), nullptr, FileName.c_str(), Params.c_str(),
                                DefaultDir.c_str(), ShowCmd);
}

}  // namespace FileOps
