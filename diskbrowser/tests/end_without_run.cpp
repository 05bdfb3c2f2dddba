// A program that shows the disk browser's window on a drive of its own and ends by returning
// from main, as a benchmark does, without the message loop of Run: it must still end cleanly
// (exit status 0), the window system shut down before the static objects go.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dbrowse.h"
#include "forms/application.h"

int main() {
    namespace fs = std::filesystem;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string folder = (fs::temp_directory_path() / "kestrow-end-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    std::ofstream(fs::path(folder) / "notes.txt") << "text";
    ::setenv("KESTROW_DRIVES", ("C=" + folder).c_str(), 1);
    fs::current_path(folder);

    forms::Application->Initialize();
    forms::Application->CreateForm(dbrowse::Form1);
    forms::Application->BeginRun();
    forms::Application->ProcessMessages();

    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
