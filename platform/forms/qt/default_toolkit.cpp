// Qt Widgets as the program's toolkit: installed before main by install_toolkit.cpp, which every
// executable that links kestrow_forms_qt compiles in.

#include "forms/qt/factory.h"

namespace forms::qt {

void InstallAsDefault() {
    SetDefaultToolkit(&QtToolkit);
}

}  // namespace forms::qt
