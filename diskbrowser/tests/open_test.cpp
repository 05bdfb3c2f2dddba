// Opening listed files with a double click, on a private desktop whose default application for
// text records what it opens: a file is started as a program only when its content and its name
// both say so, and a name holding a line break or a byte that is not UTF-8 reaches its own file.
#include <filesystem>
#include <string>

#include "BrowserFixture.h"
#include "dbrowse.h"
#include "shell/tests/desktop_sandbox.h"

namespace browsertest {
namespace {

namespace fs = std::filesystem;
using shell::testing::RecorderScript;
using shell::testing::WriteHostFile;

class Opening : public shell::testing::DesktopSandbox {
  protected:
    void SetUp() override {
        DesktopSandbox::SetUp();
        ChangeTo("c");
    }
    dbrowse::TForm1& Start() {
        forms::Application->CreateForm(dbrowse::Form1);
        driver::StartApplication();
        return *dbrowse::Form1;
    }
    // Double-clicks the listed file and gives the path that the default application was handed.
    static std::string OpenedPath(dbrowse::TForm1& form, const std::string& caption,
                                  const fs::path& marker) {
        fs::remove(marker);
        driver::DoubleClick(*form.ListView1,
                            PointAt(*form.ListView1, ItemOf(*form.ListView1, caption)));
        const auto record = win::testing::WaitForLines(marker);
        if (!record || record->size() < 3) return "(not opened)";
        std::string path = (*record)[2];  // a line break in the name comes as a line of its own
        for (std::size_t i = 3; i < record->size(); ++i) path += "\n" + (*record)[i];
        return path;
    }
};

TEST_F(Opening, ScriptsNamedAsDocumentsAndOddNamesAreOpenedAsDocuments) {
    const fs::path opened = InstallDefaultTextApplication();
    const fs::path ran = root_ / "ran";
    const struct {
        std::string name;  // on disk
        std::string caption;
    } files[] = {
        // Executable scripts that Windows would take for documents.
        {"photo.jpg ", "photo.jpg "},
        {"notes2.txt.", "notes2.txt."},
        {"memo.txt\n", "memo.txt\uF00A"},
        {"run\xE9", "run\uF0E9"},
        // Documents with a line break or a stray byte in the name.
        {"two\nlines.txt", "two\uF00Alines.txt"},
        {"caf\xE9.txt", "caf\uF0E9.txt"},
    };
    for (const auto& file : files)
        WriteHostFile(drive_ / file.name, RecorderScript(ran), fs::perms(0755));
    dbrowse::TForm1& form = Start();
    for (const auto& file : files)
        EXPECT_EQ(OpenedPath(form, file.caption, opened), (drive_ / file.name).string())
            << file.caption;
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace browsertest
