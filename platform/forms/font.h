#pragma once
// TFont: name, height (negative: character height in pixels; positive: cell height), colour
// and style of a control's text.

#include <functional>

#include "forms/types.h"

namespace forms {

enum TFontStyleFlag : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

class TFont {
  public:
    const AnsiString& Name() const { return name_; }
    int Height() const { return height_; }
    // Points at 96 pixels per inch.
    int Size() const;
    TColor Color() const { return color_; }
    TFontStyles Style() const { return style_; }

    void SetName(const AnsiString& name);
    void SetHeight(int height);
    void SetSize(int points);
    void SetColor(TColor color);
    void SetStyle(TFontStyles style);
    void Assign(const TFont& other);

    bool operator==(const TFont& other) const;

    // Raised after every change.
    std::function<void()> OnChange;

  private:
    void Changed();

    AnsiString name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
};

}  // namespace forms
