#pragma once
// The Qt side of an image list, for the widgets that draw one.

#include <QIcon>

#include "shell/imagelist.h"

namespace shell {

// The picture at index, or a null icon when the index is out of range or the picture cannot be
// found.
QIcon ImageListIcon(const ImageList& list, int index);

}  // namespace shell
