// The toolkit a program that links kestrow_forms_qt starts with: Qt Widgets. The library of
// controls asks for it by name, so it needs neither Qt nor a registration.

#include "forms/qt/factory.h"

namespace forms {

TToolkit& DefaultToolkit() {
    return qt::QtToolkit();
}

}  // namespace forms
