// The disk browser, full edition: one window, Form1, until it is closed.
#include "dbrowse.h"
#include "forms/application.h"

namespace {

int DiskBrowserMain() {
    forms::Application->Initialize();
    forms::Application->CreateForm(dbrowse::Form1);
    forms::Application->Run();
    return 0;
}

}  // namespace

int main() {
    return DiskBrowserMain();
}
