/*
 * Copies the library's bitmaps, and icons as their handler draws them, into the toolkit's image
 * types, one 32-bit ARGB pixel at a time.
 */
#include "forms/qt/picture.h"

namespace forms::qt {

QImage ToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty()) return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Bitmap pixels are stored row by row, so pixel (x, y) sits at y * Width + x; in a bitmap
        // 10 wide, (2, 1) is at 12.
        for (int x = 0; x < bitmap.Width(); ++x)
            line[x] = bitmap.Pixels()[static_cast<std::size_t>(y * bitmap.Width() + x)];
    }
    return image;
}

QIcon ToQIcon(const TIcon& icon) {
    if (icon.Empty() || !IconHandler().render) return {};
    constexpr int kSize = 32;
    std::vector<std::uint32_t> pixels;
    // A failed render, or a buffer that is not exactly 32 × 32 = 1024 pixels, gives a null icon,
    // so the copy below never reads past the buffer.
    if (!IconHandler().render(icon.Handle(), kSize, kSize, pixels) ||
        pixels.size() != kSize * kSize)
        return {};
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) line[x] = pixels[static_cast<std::size_t>(y * kSize + x)];
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace forms::qt
