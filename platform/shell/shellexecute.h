#pragma once
// ShellExecuteA: open a file the way the desktop would.
//
// The file is found in the working folder (both Windows paths, looked up case-insensitively);
// a desktop entry file of an application (marked executable, or in an applications folder of
// the desktop) starts that application, as a shortcut does; an executable file that is a
// program by its content and its name (programfile.h) is started directly in that folder; any
// other file is opened with its default application under the freedesktop mime-apps rules.
// Nothing goes through a shell, the caller does not wait for the started program, and nothing
// it starts is left as a zombie.

#include "win/types.h"

namespace shell {

// Show commands. The window manager places the started program's windows; the value is kept
// for the callers' sake only.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Results of 32 or less: the failure. Anything above 32 means the file was opened.
inline constexpr int SE_ERR_FNF = 2;               // no such file in the working folder
inline constexpr int SE_ERR_PNF = 3;               // the folder does not exist
inline constexpr int SE_ERR_ACCESSDENIED = 5;      // the program may not be started
inline constexpr int SE_ERR_OOM = 8;               // no memory or process left to start it
inline constexpr int SE_ERR_BADFORMAT = 11;        // the program file cannot be run
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;  // the associated program cannot be started
inline constexpr int SE_ERR_NOASSOC = 31;          // no application opens files of this type

// owner: the window the request comes from, nullptr for none. operation: nullptr, "" or "open"
// (the default action); any other verb has no application. parameters: the program's arguments
// (separated by blanks, double quotes group), given to executable files only. directory: the
// working folder, nullptr or "" for the current directory.
win::HINSTANCE ShellExecuteA(win::HWND owner, const char* operation, const char* file,
                             const char* parameters, const char* directory, int showCmd);

}  // namespace shell
