#pragma once
// The pictures that controls show: a window's icon in its title bar, a button's picture.

#include <cstdint>
#include <vector>

#include "forms/control.h"

namespace driver {

// The control's picture drawn at 32 by 32 pixels (0xAARRGGBB, row by row); empty when it shows
// none.
std::vector<std::uint32_t> ShownPicture(const forms::TControl& control);

}  // namespace driver
