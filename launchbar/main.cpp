// The launch bar's main block.

#include "Tarvelunit.h"
#include "errordlgunit.h"
#include "forms/application.h"

int LaunchBarMain() {
    forms::Application->Initialize();
    forms::Application->CreateForm(Tarvelunit::Form1);
    // Created before Run: showing Form1 may load the saved bar, whose load errors are written into
    // this dialog's memo.
    forms::Application->CreateForm(errordlgunit::ErrorDlg);
    forms::Application->Run();
    return 0;
}

int main() {
    return LaunchBarMain();
}
