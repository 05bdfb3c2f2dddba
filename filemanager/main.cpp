// The drag-and-drop file manager's main block.

#include "Ddfman.h"
#include "Ddmemo.h"
#include "forms/application.h"

int FileManagerMain() {
    forms::Application->Initialize();
    // Form1 is created before MemoForm, the same order the tests' Start uses, and both before Run.
    forms::Application->CreateForm(Ddfman::Form1);
    forms::Application->CreateForm(Ddmemo::MemoForm);
    forms::Application->Run();
    return 0;
}

int main() {
    return FileManagerMain();
}
