#pragma once
// Pictures: icons (a handle that the shell hands out) and bitmaps with a canvas to draw on.
// The library draws an icon handle through the renderer that the handle's source installs.

#include <cstdint>
#include <functional>
#include <vector>

#include "forms/types.h"

namespace forms {

using HICON = void*;

// How icon handles are drawn and released: installed by the toolkit backend, which draws the
// shell's (shell/icons.h); whoever hands out other handles installs its own. Until then an icon
// is neither drawn nor released.
struct TIconHandler {
    // Fills width x height pixels (0xAARRGGBB, row by row) with the icon; false when it cannot.
    std::function<bool(HICON icon, int width, int height, std::vector<std::uint32_t>& pixels)>
        render;
    std::function<void(HICON icon)> destroy;
};
void SetIconHandler(TIconHandler handler);
const TIconHandler& IconHandler();

class TIcon {
  public:
    TIcon() = default;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    ~TIcon();

    HICON Handle() const { return handle_; }
    // Takes over the handle (a null one too) and releases the icon held before.
    void SetHandle(HICON handle);
    bool Empty() const { return handle_ == nullptr; }

    std::function<void()> OnChange;

  private:
    HICON handle_ = nullptr;
};

class TBitmap;

class TCanvas {
  public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
    // Draws the icon with its top-left corner at (x, y), at the icon's size of 32 pixels.
    void Draw(int x, int y, const TIcon& icon);
    TColor Pixel(int x, int y) const;

  private:
    TBitmap& bitmap_;
};

class TBitmap {
  public:
    TBitmap() : canvas_(*this) {}
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int value) { Resize(value, height_); }
    void SetHeight(int value) { Resize(width_, value); }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TCanvas& Canvas() { return canvas_; }

    // 0xAARRGGBB pixels, row by row; a new bitmap is transparent.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    std::vector<std::uint32_t>& Pixels() { return pixels_; }
    void Changed() {
        if (OnChange) OnChange();
    }

    std::function<void()> OnChange;

  private:
    void Resize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    TCanvas canvas_;
};

}  // namespace forms
