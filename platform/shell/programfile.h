#pragma once
// Whether ShellExecuteA starts a file directly: an execute bit alone does not make a program,
// since some disks mark every file so.

#include <string>

namespace shell::detail {

// True for a regular file that holds a program by its content (an ELF binary, or a script that
// begins with "#!") and whose name does not say it is a document (readme.txt, report.pdf): a
// name that no file type claims, or one of a program or script type (run, tool.sh, make.py).
bool IsProgramFile(const std::string& hostPath);

}  // namespace shell::detail
