#pragma once
// The file manager started in C:\work of a temporary drive C:, which holds a few text files and
// the folders Docs and Empty. Folders are open to every user (see OrdinaryUser).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ddfman.h"
#include "Ddmemo.h"
#include "win/tests/sandbox.h"

namespace filemanagertest {

using Texts = std::vector<std::string>;

class FileManager : public win::testing::DriveSandbox {
  protected:
    void SetUp() override;
    // Creates the forms and runs the main block's showing.
    void Start();

    void Folder(const std::string& relative) const;
    // The file list's entry of that name; fails the test when it is not listed.
    int Row(const std::string& name) const;
    forms::TPoint On(const std::string& name) const;
    static Texts Entries(forms::TCustomListBox& box);
    static Texts BoxTexts();
};

}  // namespace filemanagertest
