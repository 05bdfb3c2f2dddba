#include "forms/qt/style.h"

#include <cstdlib>

namespace forms::qt {

QFont ToQFont(const TFont& font) {
    QFont f(QString::fromStdString(font.Name()));
    // A negative height is the character height in pixels; a positive one the cell height,
    // of which the character takes about four fifths.
    const int height = font.Height();
    if (height < 0)
        f.setPixelSize(-height);
    else if (height > 0)
        f.setPixelSize(std::max(1, height * 4 / 5));
    f.setBold((font.Style() & fsBold) != 0);
    f.setItalic((font.Style() & fsItalic) != 0);
    f.setUnderline((font.Style() & fsUnderline) != 0);
    f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return f;
}

QColor ToQColor(TColor color) {
    if ((color & clSystemColor) != 0) {
        // The classic system colours.
        switch (color & 0xFF) {
            case 5:   // window
            case 14:  // highlight text
            case 20:  // button highlight
                return QColor(0xFF, 0xFF, 0xFF);
            case 8:   // window text
            case 18:  // button text
                return QColor(0, 0, 0);
            case 13:  // highlight
                return QColor(0, 0, 0x80);
            case 16:  // button shadow
            case 17:  // grey text
                return QColor(0x80, 0x80, 0x80);
            case 24:  // info background
                return QColor(0xFF, 0xFF, 0xE1);
            default:  // button face, borders
                return QColor(0xC0, 0xC0, 0xC0);
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QCursor ToQCursor(TCursor cursor) {
    switch (cursor) {
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
            return Qt::WaitCursor;
        case crDrag:
        case crMultiDrag:
            return Qt::DragMoveCursor;
        case crNoDrop:
        case crNo:
            return Qt::ForbiddenCursor;
        case crHSplit:
            return Qt::SplitHCursor;
        case crVSplit:
            return Qt::SplitVCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace forms::qt
