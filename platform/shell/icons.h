#pragma once
// Icons that the shell hands out as HICON handles: a file's associated icon, and the drawing and
// release of a handle.

#include <cstdint>
#include <vector>

#include "shell/fileinfo.h"

namespace shell {

// The icon for a file (a Windows path, looked up case-insensitively): its own where it has one
// (the icon that a desktop entry names; for a program, the icon of the installed application
// whose entry starts it), else the icon of the application that opens it, else the icon of its
// type. nullptr for a name that reaches nothing. Icons come from the desktop's icon theme, not
// from a file of icons, so the path is not written back; *iconIndex becomes 0.
HICON ExtractAssociatedIconA(win::HINSTANCE instance, win::LPSTR iconPath, win::WORD* iconIndex);

// Releases an icon handle; FALSE for a null one.
win::BOOL DestroyIcon(HICON icon);

// Draws the icon, centred and at most its own size, into width by height pixels (0xAARRGGBB,
// row by row, transparent around it). False for a null handle or an icon with no picture.
bool RenderIcon(HICON icon, int width, int height, std::vector<std::uint32_t>& pixels);

}  // namespace shell
