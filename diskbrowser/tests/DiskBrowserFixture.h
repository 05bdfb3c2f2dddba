#pragma once
// The full edition's window on the temporary drives.

#include "BrowserFixture.h"
#include "dbrowse.h"

namespace browsertest {

class DiskBrowser : public DiskFixture {
  protected:
    // Makes the window as the program does and shows it.
    dbrowse::TForm1& Start() {
        forms::Application->CreateForm(dbrowse::Form1);
        driver::StartApplication();
        return *dbrowse::Form1;
    }
};

}  // namespace browsertest
