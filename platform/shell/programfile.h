#pragma once
// Whether ShellExecuteA starts a file directly: an execute bit alone does not make a program,
// since some disks mark every file so.

#include <string>

namespace shell::detail {

// True for a regular file that holds a program by its content (an ELF binary, or a script that
// begins with "#!") and whose name, read as Windows reads it (trailing dots and blanks dropped),
// has no extension or one of a program type in the shared MIME database (run, tool.sh,
// make.py). A document's name (readme.txt, "photo.jpg ", "notes.txt.", report.xyz) and a name
// holding a control character or a byte that is not UTF-8 are no program's.
bool IsProgramFile(const std::string& hostPath);

}  // namespace shell::detail
