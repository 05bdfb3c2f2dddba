/*
 * Keeps one process-wide icon handler and builds icons, bitmaps and canvas drawing on it. TIcon
 * owns its handle and releases each handle it gives up through the handler's destroy, when one is
 * installed. TCanvas::Draw asks the handler's render for a 32 by 32 picture and copies its visible
 * pixels into the canvas's bitmap, which then reports the change through OnChange. Bitmap pixels
 * are 0xAARRGGBB, and Pixel reads one back as a TColor.
 */
#include "forms/graphics.h"

#include <algorithm>

namespace forms {

namespace {

// The handler is a function-local static, so it exists before any icon first uses it.
TIconHandler& Handler() {
    static TIconHandler handler;
    return handler;
}

constexpr int kIconSize = 32;

}  // namespace

void SetIconHandler(TIconHandler handler) {
    Handler() = std::move(handler);
}
const TIconHandler& IconHandler() {
    return Handler();
}

TIcon::~TIcon() {
    if (handle_ != nullptr && Handler().destroy) Handler().destroy(handle_);
}

void TIcon::SetHandle(HICON handle) {
    // Setting the held handle again stops here, so the icon never destroys the handle it keeps.
    if (handle == handle_) return;
    HICON old = handle_;
    handle_ = handle;
    if (old != nullptr && Handler().destroy) Handler().destroy(old);
    if (OnChange) OnChange();
}

void TBitmap::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    // The overlapping top-left block is kept and the rest is zero (transparent); e.g. 4x3 resized
    // to 2x5 copies 2x3 pixels and adds two blank rows.
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < std::min(height, height_); ++y) {
        for (int x = 0; x < std::min(width, width_); ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] =
                pixels_[static_cast<std::size_t>(y * width_ + x)];
        }
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    Changed();
}

void TCanvas::Draw(int x, int y, const TIcon& icon) {
    if (icon.Empty() || !Handler().render) return;
    std::vector<std::uint32_t> image;
    // Nothing is drawn unless render succeeds with exactly 32 by 32 = 1024 pixels.
    if (!Handler().render(icon.Handle(), kIconSize, kIconSize, image)) return;
    if (image.size() != static_cast<std::size_t>(kIconSize * kIconSize)) return;
    auto& pixels = bitmap_.Pixels();
    for (int iy = 0; iy < kIconSize; ++iy) {
        for (int ix = 0; ix < kIconSize; ++ix) {
            const int px = x + ix;
            const int py = y + iy;
            if (px < 0 || py < 0 || px >= bitmap_.Width() || py >= bitmap_.Height()) continue;
            const std::uint32_t src = image[static_cast<std::size_t>(iy * kIconSize + ix)];
            // A fully transparent source pixel leaves the bitmap as it is; any other overwrites
            // it, alpha included, without blending.
            if ((src >> 24) == 0) continue;
            pixels[static_cast<std::size_t>(py * bitmap_.Width() + px)] = src;
        }
    }
    bitmap_.Changed();
}

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return -1;
    const std::uint32_t p = bitmap_.Pixels()[static_cast<std::size_t>(y * bitmap_.Width() + x)];
    // Red and blue swap and alpha is dropped: 0xFF112233 gives 0x332211.
    return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
}

}  // namespace forms
