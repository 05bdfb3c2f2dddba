#pragma once
// The library's fonts, colours and cursors as the toolkit's.

#include <QColor>
#include <QCursor>
#include <QFont>

#include "forms/font.h"

namespace forms::qt {

QFont ToQFont(const TFont& font);
QColor ToQColor(TColor color);
QCursor ToQCursor(TCursor cursor);

}  // namespace forms::qt
