#pragma once
// What controls show as pictures: a window's icon in its title bar, a button's picture, the
// colour at a point.

#include <cstdint>
#include <vector>

#include "forms/control.h"

namespace driver {

// The control's picture drawn at 32 by 32 pixels (0xAARRGGBB, row by row); empty when it shows
// none.
std::vector<std::uint32_t> ShownPicture(const forms::TControl& control);

// The colour the control shows at a point of its client area (0x00BBGGRR, as TColor).
forms::TColor ShownColorAt(const forms::TControl& control, forms::TPoint at);

}  // namespace driver
