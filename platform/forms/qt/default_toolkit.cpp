// Qt Widgets as the program's toolkit: installed before main by install_toolkit.cpp, which every
// executable that links kestrow_forms_qt compiles in.

#include "forms/graphics.h"
#include "forms/qt/factory.h"
#include "shell/icons.h"

namespace forms::qt {

void InstallAsDefault() {
    SetDefaultToolkit(&QtToolkit);
    // The icons that programs show are the shell's.
    SetIconHandler({shell::RenderIcon, [](HICON icon) { shell::DestroyIcon(icon); }});
}

}  // namespace forms::qt
