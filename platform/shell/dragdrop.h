#pragma once
// Files dropped from the desktop. A drop is a list of Windows file names behind a handle that a
// WM_DROPFILES message carries in its wParam; it lives until DragFinish releases it.
//
// The form library does the desktop side: it lets the windows that DragAcceptFiles names take
// drops, makes a drop of the local files that arrive and posts WM_DROPFILES for it (its hooks are
// in shell/dragdrop_host.h). Everything here runs on the GUI thread.

#include "win/types.h"

namespace shell {

using HDROP = win::HANDLE;

// Lets the window and its child controls take files dropped from other programs, or stops it.
void DragAcceptFiles(win::HWND window, win::BOOL accept);

// With file 0xFFFFFFFF: the number of names in the drop. With an index and a null buffer: the
// length of that name, NUL not counted. Otherwise copies the name, NUL-terminated, and returns
// the bytes copied. A name longer than size - 1 bytes is never cut into another name: the
// buffer gets as much of its beginning as fits (never half a UTF-8 character), then '|', which
// no Windows name holds, then the name's extension when it fits; no lookup finds a file by it.
// 0 for an unknown or released drop and for an index out of range, with an empty buffer.
win::UINT DragQueryFileA(HDROP drop, win::UINT file, win::LPSTR buffer, win::UINT size);

// Releases the drop. A drop released already, or never made, is ignored.
void DragFinish(HDROP drop);

}  // namespace shell
