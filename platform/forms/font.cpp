/*
 * Keeps a control font's name, height, colour and style. Each setter stores a new value and raises
 * OnChange through Changed, and does nothing when the value is unchanged. Sizes in points convert
 * to and from heights at 96 pixels per inch.
 */
#include "forms/font.h"

#include <cmath>

namespace forms {

namespace {
constexpr int kPixelsPerInch = 96;
}

int TFont::Size() const {
    // Example: height -11 gives 11 * 72 / 96 = 8.25, rounded to 8 points.
    return static_cast<int>(std::lround(-height_ * 72.0 / kPixelsPerInch));
}

void TFont::SetName(const AnsiString& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void TFont::SetSize(int points) {
    // Example: 8 points gives 8 * 96 / 72 = 10.67, rounded to 11 and stored as height -11;
    // SetHeight raises OnChange only if that differs.
    SetHeight(-static_cast<int>(std::lround(points * static_cast<double>(kPixelsPerInch) / 72.0)));
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::Assign(const TFont& other) {
    // Equal fonts raise no OnChange; otherwise all four fields are copied and a single OnChange
    // follows, not one per field.
    if (*this == other) return;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
}

bool TFont::operator==(const TFont& other) const {
    return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
           style_ == other.style_;
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

}  // namespace forms
