/*
 * Keeps one registered function pointer and calls it on each request; with none set, MainWindow
 * gives nullptr.
 */
#include "shell/mainwindow.h"

namespace shell {

namespace {
MainWindowSource mainWindowSource = nullptr;
}

void SetMainWindowSource(MainWindowSource source) {
    mainWindowSource = source;
}

win::HWND MainWindow() {
    return mainWindowSource ? mainWindowSource() : nullptr;
}

}  // namespace shell
