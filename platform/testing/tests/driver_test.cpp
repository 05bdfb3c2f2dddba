// The driver's own behaviour where the programs' tests lean on it: popup and main menus, the
// mouse held by the control that took the press, the system move of a child window, and a
// modal loop that nothing answers.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/filedialogs.h"
#include "forms/form.h"
#include "forms/menus.h"
#include "forms/panel.h"
#include "testing/driver.h"

namespace {

using namespace forms;

// Each test gets a fresh 408 by 327 form holding a panel 6 wide and 300 high at x 100, so a point
// on the form at x 300 lies outside the panel; log gathers the captions of clicked items and the
// notes the handlers push.
struct Window : ::testing::Test {
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    std::vector<std::string> log;

    Window() {
        Application->CreateForm(form);
        form->SetBounds(0, 0, 408, 327);
        panel = new TPanel(form);
        panel->SetBounds(100, 0, 6, 300);
        panel->SetParent(form);
        driver::StartApplication();
    }

    // The click handler pushes the caption exactly as written, accelerator marker included, so
    // tests compare log against captions such as "&Rename"; caption is captured as a pointer to
    // the literal.
    TMenuItem* Item(TComponent* owner, const char* caption, TMenuItem* parent) {
        auto* item = new TMenuItem(owner);
        item->SetCaption(caption);
        item->OnClick = [this, caption](TObject*) { log.push_back(caption); };
        parent->Add(item);
        return item;
    }
};

TEST_F(Window, ARightClickOpensThePopupMenuAndAChoiceClicksTheItem) {
    auto* menu = new TPopupMenu(form);
    Item(form, "&Delete", menu->Items());
    Item(form, "&Rename", menu->Items());
    panel->SetPopupMenu(menu);
    panel->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
        log.push_back(b == mbRight ? "right down" : "down");
    };
    // The answer is registered before the right click because the popup runs a modal loop, and the
    // right click does not return until that loop is answered.
    driver::WhenModal([] { driver::ChooseMenuItem("&Rename"); });
    driver::RightClick(*panel);
    // The panel's own mouse down arrives before the chosen item's click.
    EXPECT_EQ(log, (std::vector<std::string>{"right down", "&Rename"}));
    EXPECT_EQ(menu->PopupComponent(), panel);
}

TEST_F(Window, AMainMenuItemIsChosenFromTheMenuBar) {
    auto* menu = new TMainMenu(form);
    TMenuItem* file = Item(form, "&File", menu->Items());
    Item(form, "&New", file);
    TMenuItem* exit = Item(form, "E&xit", file);
    form->SetMenu(menu);
    // The item is passed itself rather than a caption; "&File" also has a logging click handler,
    // and the expectation holds only if the driver does not fire it on the way to Exit.
    driver::ChooseMainMenuItem(*exit);
    EXPECT_EQ(log, (std::vector<std::string>{"E&xit"}));
}

TEST_F(Window, MovesAndTheReleaseGoToTheControlThatTookThePress) {
    std::vector<std::string> seen;
    panel->OnMouseMove = [&](TObject*, TShiftState s, int x, int) {
        if (s.Contains(ssLeft)) seen.push_back("move " + std::to_string(x));
    };
    panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int) {
        seen.push_back("up " + std::to_string(x));
    };
    // The press is at panel x 3 while the move and release are over the form at x 300, outside the
    // 6-wide panel; the panel still gets both, in its own coordinates: 300 - 100 = 200.
    driver::MouseDown(*panel, mbLeft, TPoint{3, 10});
    driver::MouseMove(*form, TPoint{300, 10});
    driver::MouseUp(*form, mbLeft, TPoint{300, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"move 200", "up 200"}));
}

TEST_F(Window, TheSystemMoveOfAChildWindowFollowsThePointerUntilTheRelease) {
    panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        // Capture is released so that the system command can take the pointer; SendMessageA
        // returns only after the release, so the position logged is the final one.
        ReleaseCapture();
        SendMessageA(panel->Handle(), WM_SYSCOMMAND, 0xF012, 0);
        log.push_back("moved to " + std::to_string(panel->Left()) + "," +
                      std::to_string(panel->Top()));
    };
    // Pressed at panel (3, 150) and released at form (250, 170): left becomes 250 - 3 = 247, top 0
    // + (170 - 150) = 20.
    driver::Drag(*panel, TPoint{3, 150}, *form, TPoint{250, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"moved to 247,20"}));
}

// A modal loop that nothing answers fails the test at once, naming what it shows, and is closed
// so that the test goes on.
TEST_F(Window, AModalLoopThatNothingAnswersFailsTheTestNamingIt) {
    auto* second = new TForm(form);
    second->SetCaption("Second window");
    auto* menu = new TPopupMenu(form);
    menu->SetName("PanelMenu");
    Item(form, "&Delete", menu->Items());
    panel->SetPopupMenu(menu);
    TOpenDialog dialog(form);
    dialog.SetTitle("Open macro");
    // Each case pairs the text the failure must name with a call that opens one kind of modal loop
    // and then checks how it ended.
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"message box \"Confirm\": Save anyway?",
         [] {
             driver::UseRealBoxes(true);
             EXPECT_EQ(MessageDlg("Save anyway?", mtConfirmation, {mbOK, mbCancel}, 0), mrCancel);
         }},
        {"form \"Second window\"", [second] { EXPECT_EQ(second->ShowModal(), mrCancel); }},
        {"popup menu PanelMenu", [this] { driver::RightClick(*panel); }},
        {"file dialog \"Open macro\"",
         [&dialog] {
             driver::UseRealFileDialogs(true);
             EXPECT_FALSE(dialog.Execute());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The check needs exactly one nonfatal failure whose message contains the text; the loop
        // must also have been closed, or the next case would start with a box still up.
        EXPECT_NONFATAL_FAILURE(c.open(), std::string("Nothing answers the ") + c.what);
        EXPECT_FALSE(driver::ModalBoxIsUp());
    }
    // Still empty, so closing the unanswered popup clicked none of its items.
    EXPECT_EQ(log, std::vector<std::string>{});
}

}  // namespace
