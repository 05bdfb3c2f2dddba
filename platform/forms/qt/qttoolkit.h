#pragma once
// The stacking order of the program's windows, for the toolkit's hit tests.

#include <QWidget>

namespace forms::qt {

// A top-level window has come to the front: the stacking order that hit tests follow.
void WindowRaised(QWidget& window);

}  // namespace forms::qt
