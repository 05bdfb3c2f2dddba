/*
 * Reads back what a control's widget draws. ShownPicture takes the window's title-bar icon, or a
 * button's icon, paints it onto a transparent 32 by 32 ARGB image and copies the pixels row by
 * row. ShownColorAt grabs the client widget's rendering and repacks one pixel as a TColor.
 */
#include "testing/pictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include "testing/widgets.h"

namespace driver {

std::vector<std::uint32_t> ShownPicture(const forms::TControl& control) {
    constexpr int kSize = 32;
    QWidget* widget = detail::PeerOf(control).Widget();
    QIcon icon;
    if (widget->isWindow()) {
        icon = widget->windowIcon();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        icon = button->icon();
    }
    const QPixmap pixmap = icon.pixmap(kSize, kSize);
    if (pixmap.isNull()) return {};
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A smaller pixmap drawn at the corner leaves the uncovered pixels transparent (0), so the
    // result always has 32 by 32 entries.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, pixmap);
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        // Each Format_ARGB32 scan line holds 32-bit 0xAARRGGBB values.
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), line, line + kSize);
    }
    return pixels;
}

forms::TColor ShownColorAt(const forms::TControl& control, forms::TPoint at) {
    const QImage image = detail::PeerOf(control).ClientWidget()->grab().toImage();
    const QRgb pixel = image.pixel(at.x, at.y);
    // Red goes to the low byte and blue to bits 16 to 23: a pure red pixel 0xFFFF0000 becomes
    // 0x000000FF.
    return static_cast<forms::TColor>(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16);
}

}  // namespace driver
