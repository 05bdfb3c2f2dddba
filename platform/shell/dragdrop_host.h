#pragma once
// The form library's side of desktop drops: turning drops on for a window, and making a drop
// of the files that arrive. Programs use shell/dragdrop.h alone.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dragdrop.h"

namespace shell {

// Called by DragAcceptFiles, so that the form library can turn drops on or off for the window.
using AcceptFilesHandler = void (*)(win::HWND window, bool accept);
void SetAcceptFilesHandler(AcceptFilesHandler handler);

// The host paths of the local files among the URIs of a text/uri-list, in their order: the bytes
// of each file URI's path as they stand, percent-decoded. Other URIs and comments are left out.
std::vector<std::string> LocalFilesOfUriList(std::string_view uriList);

// The Windows names of dropped local files (host paths), in their order; a file that lies on no
// drive is left out.
std::vector<std::string> DroppedFileNames(const std::vector<std::string>& hostPaths);

// A new drop holding names; it stays alive until DragFinish.
HDROP CreateDrop(std::vector<std::string> names);

// The number of drops made and not yet released.
std::size_t LiveDrops();

}  // namespace shell
