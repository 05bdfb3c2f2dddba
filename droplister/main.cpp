// The dropped-file lister's main block.

#include "Dgload1.h"
#include "forms/application.h"

// Initializes the application, creates Form1, runs the message loop until it ends, then returns 0.
int DropListerMain() {
    forms::Application->Initialize();
    forms::Application->CreateForm(Dgload1::Form1);
    forms::Application->Run();
    return 0;
}

int main() {
    return DropListerMain();
}
