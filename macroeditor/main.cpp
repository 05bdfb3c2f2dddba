// The macro text editor's main block.

#include "Maced.h"
#include "Macrec.h"
#include "forms/application.h"

int MacroEditorMain() {
    forms::Application->Initialize();
    // Both forms must exist before Run, because the dialog's key handler reads Maced::MainForm.
    forms::Application->CreateForm(Maced::MainForm);
    forms::Application->CreateForm(Macrec::MacroForm);
    forms::Application->Run();
    return 0;
}

int main() {
    return MacroEditorMain();
}
