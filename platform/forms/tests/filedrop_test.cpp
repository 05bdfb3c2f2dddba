// Files dropped from the desktop on a window that accepts them: wherever on the window the drop
// lands, the window's queue gets one WM_DROPFILES whose drop holds the local files as Windows
// names; anything else is refused.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/checkbox.h"
#include "forms/dialogs.h"
#include "forms/memo.h"
#include "forms/panel.h"
#include "shell/dragdrop_host.h"
#include "testing/desktop_drop.h"
#include "testing/driver.h"
#include "win/tests/sandbox.h"

namespace {

using namespace forms;

// One WM_DROPFILES as the message hook saw it: the window it was posted to, and the names the drop
// handle gave back in index order.
struct Drop {
    HWND window = nullptr;
    std::vector<std::string> names;
};

// The form gets a panel aligned to its bottom, a check box inside that panel, and a memo filling
// the rest of the client area. The four drop targets therefore cover different parts of the same
// window.
struct FileDropTest : win::testing::DriveSandbox {
    TForm* form = nullptr;
    TMemo* memo = nullptr;
    TPanel* panel = nullptr;
    TCheckBox* check = nullptr;
    std::vector<Drop> drops;

    void SetUp() override {
        DriveSandbox::SetUp();
        // Each file only has to exist, so the content is the same one character for all three.
        for (const char* name : {"c/a.txt", "c/Docs/b.pas", "d/z"}) WriteText(name, "x");
        // The tests expect every dropped name under these folders to come back as a C: or D: path
        // built from this mapping.
        UseDrives("c=c;D=d");
        Application->CreateForm(form);
        form->SetBounds(10, 10, 400, 300);
        panel = new TPanel(form);
        panel->SetName("Panel1");
        panel->SetParent(form);
        panel->SetAlign(alBottom);
        panel->SetHeight(41);
        check = new TCheckBox(form);
        check->SetName("CheckBox1");
        check->SetParent(panel);
        check->SetBounds(8, 16, 225, 17);
        memo = new TMemo(form);
        memo->SetName("Memo1");
        memo->SetParent(form);
        memo->SetAlign(alClient);
        // Only the form's handle is registered for files, not the panel, check box or memo. The
        // first test still expects a drop on any of them to reach the form's window.
        shell::DragAcceptFiles(form->Handle(), win::TRUE);
        Application->OnMessage = [this](TMsg& msg, bool& handled) {
            if (msg.message != WM_DROPFILES) return;
            const auto drop = reinterpret_cast<shell::HDROP>(msg.wParam);
            Drop seen{msg.hwnd, {}};
            // By the DragQueryFile convention, the index 0xFFFFFFFF asks for the number of files
            // in the drop instead of a name.
            const win::UINT count = shell::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
            for (win::UINT i = 0; i < count; ++i) {
                // The first call, made with no buffer, returns the name's length without the
                // terminating NUL. The +1 leaves room for the NUL the copy writes, and resizing to
                // the copied length drops it again. For example, "C:\a.txt" needs a 9-byte buffer,
                // the copy returns 8, and the string ends up with 8 characters.
                std::string name(shell::DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
                name.resize(shell::DragQueryFileA(drop, i, name.data(),
                                                  static_cast<win::UINT>(name.size())));
                seen.names.push_back(name);
            }
            // Each handle must be finished here. The tests check that shell::LiveDrops() is back
            // to 0.
            shell::DragFinish(drop);
            drops.push_back(seen);
            handled = true;
        };
        driver::StartApplication();
    }
};

// The list is cleared each round, so every target must produce exactly one message. The names keep
// the order they were given (b.pas before a.txt), not a sorted order.
TEST_F(FileDropTest, ADropAnywhereOnTheWindowReachesTheWindowWithItsNamesInOrder) {
    const std::vector<std::string> files = {Host("c/Docs/b.pas"), Host("c/a.txt"), Host("d/z")};
    for (TControl* target : std::vector<TControl*>{memo, panel, check, form}) {
        drops.clear();
        EXPECT_TRUE(driver::DropFiles(*target, files)) << target->Name();
        driver::ProcessEvents();
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].window, form->Handle());
        EXPECT_EQ(drops[0].names,
                  (std::vector<std::string>{"C:\\Docs\\b.pas", "C:\\a.txt", "D:\\z"}));
    }
    EXPECT_EQ(memo->Text(), "");  // the edit area took nothing itself
    // Zero live drops means every handle the hook saw was released.
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

// A web URL is left out, and so is a file URI outside every mapped drive. The folder under c is
// kept as C:\Docs without its trailing slash, and it arrives as the only name in one message.
TEST_F(FileDropTest, AFolderCountsAndWhatIsNoLocalFileIsLeftOut) {
    EXPECT_TRUE(
        driver::DropUris(*memo, {"https://example.org/x.txt", "file://" + Host("c/Docs") + "/",
                                 "file:///outside/every/drive.txt"}));
    driver::ProcessEvents();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].names, (std::vector<std::string>{"C:\\Docs"}));
}

// When no name is left, the drop is refused on the panel and the memo alike, and nothing is
// queued.
TEST_F(FileDropTest, ADragWithNoLocalFileIsRefusedAndPostsNothing) {
    EXPECT_FALSE(driver::DropUris(*panel, {"https://example.org/x.txt"}));
    EXPECT_FALSE(driver::DropUris(*memo, {"https://example.org/x.txt"}));
    driver::ProcessEvents();
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(memo->Text(), "");
}

// Switching acceptance off on the form refuses drops on its child controls too, and it leaves no
// drop handle open.
TEST_F(FileDropTest, AWindowThatDoesNotAcceptFilesRefusesThem) {
    shell::DragAcceptFiles(form->Handle(), win::FALSE);
    EXPECT_FALSE(driver::DropFiles(*memo, {Host("c/a.txt")}));
    EXPECT_FALSE(driver::DropFiles(*check, {Host("c/a.txt")}));
    driver::ProcessEvents();
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

// The drop is made and counted while the message box's modal loop runs. seenInBox is read before
// OK closes the box, so the hook must have run inside that loop.
TEST_F(FileDropTest, TheDropIsHandledInAModalLoopToo) {
    std::size_t seenInBox = 0;
    driver::UseRealBoxes(true);
    driver::WhenModal([&] {
        driver::DropFiles(*memo, {Host("c/a.txt")});
        driver::ProcessEvents();
        seenInBox = drops.size();
        driver::PressBoxButton("OK");
    });
    ShowMessage("A box");
    EXPECT_EQ(seenInBox, 1u);
}

}  // namespace
