// The disk browser, first edition: one window, Form1, until it is closed.
#include "TreeD2.h"
#include "forms/application.h"

namespace {

int DiskBrowserMain() {
    forms::Application->Initialize();
    forms::Application->CreateForm(TreeD2::Form1);
    forms::Application->Run();
    return 0;
}

}  // namespace

int main() {
    return DiskBrowserMain();
}
