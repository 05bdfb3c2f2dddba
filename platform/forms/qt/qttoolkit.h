#pragma once
// The toolkit as the library's input handling sees it (forms/toolkit.h), on Qt Widgets.

#include <QWidget>

namespace forms::qt {

// Installs the toolkit; done when the window system starts.
void InstallToolkit();
// A top-level window has come to the front: the stacking order that hit tests follow.
void WindowRaised(QWidget& window);

}  // namespace forms::qt
