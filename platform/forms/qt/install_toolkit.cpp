// Compiled into each executable that links kestrow_forms_qt (an interface source of that library,
// so that no link can leave it out): before main runs, Qt Widgets becomes the program's toolkit,
// drawing the shell's icons.

#include "forms/qt/factory.h"

namespace {

struct InstallToolkit {
    InstallToolkit() { forms::qt::InstallAsDefault(); }
} const install;

}  // namespace
