#pragma once
// Starting processes for ShellExecuteA: a program directly, a document with its default
// application and a desktop entry's application (both through GIO). Each new process is
// started through an intermediate one that is reaped at once, in a session of its own, so
// nothing is left to wait for.

#include <string>
#include <vector>

namespace shell::detail {

inline constexpr int kStarted = 42;      // a ShellExecuteA success value (above 32)
inline constexpr int kNotAProgram = -1;  // the file has no format the system can execute

// Runs the program file (a host path) with args, in folder (empty: the current directory).
// kStarted, kNotAProgram, or a ShellExecuteA failure code.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder);

// Opens the file (a host path) with the default application for its content type, in folder
// (empty: the current directory) unless the application names its own. kStarted, or a
// ShellExecuteA failure code (SE_ERR_NOASSOC when no application is the default).
int OpenWithDefaultApplication(const std::string& file, const std::string& folder);

// Starts the application that a desktop entry file (a host path) describes, as its menu item
// would, in folder (empty: the current directory) unless the entry names its own. kStarted, or
// a ShellExecuteA failure code.
int StartDesktopEntry(const std::string& entryPath, const std::string& folder);

// In a new process before its exec (async-signal-safe): a session of its own, so that it
// outlives ours and gets no signal meant for our terminal, and every signal deliverable and at
// its default action, whatever this process blocks or ignores.
void DetachNewProcess();

}  // namespace shell::detail
