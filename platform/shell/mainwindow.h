#pragma once
// The application's main window as the shell's callers name it for the owner of what they open.
//
// The form library registers where the main window comes from once its application object
// exists; until then (and in programs without forms) there is none.

#include "win/types.h"

namespace shell {

// Gives the main form's window handle, creating the window when the form has none yet.
using MainWindowSource = win::HWND (*)();

void SetMainWindowSource(MainWindowSource source);  // nullptr removes it
win::HWND MainWindow();                             // nullptr while no source is set

}  // namespace shell
