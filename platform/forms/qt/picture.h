#pragma once
// The library's pictures as the toolkit's.

#include <QIcon>
#include <QImage>

#include "forms/graphics.h"

namespace forms::qt {

QImage ToQImage(const TBitmap& bitmap);
// The icon as drawn by its handler; a null icon when there is none.
QIcon ToQIcon(const TIcon& icon);

}  // namespace forms::qt
