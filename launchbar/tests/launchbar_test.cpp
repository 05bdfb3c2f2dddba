// The launch bar as a user meets it, on a private desktop: files dropped on the bar become
// buttons that open them, and the bar is saved to and loaded from Iconbar.sav in the current
// directory (drive C:'s root).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Tarvelunit.h"
#include "errordlgunit.h"
#include "forms/button.h"
#include "forms/graphics.h"
#include "rtl/files.h"
#include "rtl/tests/file_size_limit.h"
#include "shell/dragdrop_host.h"
#include "shell/tests/desktop_sandbox.h"
#include "testing/desktop_drop.h"
#include "testing/driver.h"
#include "testing/pictures.h"

namespace {

namespace fs = std::filesystem;
using errordlgunit::ErrorDlg;
using shell::testing::RecorderScript;
using shell::testing::WriteHostFile;
using Tarvelunit::Form1;
using Lines = std::vector<std::string>;

// Theme icon colours as 0xRRGGBB, compared with the centre pixel that CentreOf reads from a
// button's or the window's picture.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Each test starts on a sandboxed desktop with drive C: as the current directory, three
// single-colour theme icons, a recording editor for plain text and a few documents under C:\docs.
class LaunchBar : public shell::testing::DesktopSandbox {
  protected:
    void SetUp() override {
        DesktopSandbox::SetUp();
        // The program opens Iconbar.sav relative to the current directory, so this has to be the
        // drive's folder before Start.
        ChangeTo("c");
        // Documents open in the editor (a yellow icon) that records what it opened.
        InstallThemeIcon("kestrow-yellow", kYellow);
        InstallThemeIcon("kestrow-red", kRed);
        InstallThemeIcon("kestrow-blue", kBlue);
        opened_ = root_ / "opened";
        // The editor records its start: the tests read its working folder from the first line of
        // opened_ and the opened path from the third line on.
        WriteHostFile(root_ / "bin" / "editor", RecorderScript(opened_), fs::perms(0755));
        InstallApplication("editor", (root_ / "bin" / "editor").string() + " %f", "kestrow-yellow",
                           {"text/plain"});
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            WriteText(std::string("c/docs/") + name, "x\n");
        // Bytes that no text type matches: the shell gives this file a type icon of its own and,
        // when it is clicked, finds no application for it.
        WriteText("c/docs/data.bin", std::string("\x01\x02\0\xFF", 4));
    }

    // Starts the program; with saved, Iconbar.sav holds it first.
    void Start(std::optional<std::string> saved = "") {
        // With std::nullopt no file is written, so whatever the test put at Iconbar.sav stays; the
        // default empty string makes FormShow load an empty bar without the not-found box.
        if (saved) WriteText("c/Iconbar.sav", *saved);
        forms::Application->CreateForm(Form1);
        forms::Application->CreateForm(ErrorDlg);
        driver::StartApplication();
        // Lets FormShow, and any box or dialog it raises, run to the end before the test looks.
        driver::ProcessEvents();
    }

    // The bar's buttons from left to right.
    static std::vector<forms::TBitBtn*> Bar() {
        std::vector<forms::TBitBtn*> buttons;
        for (int i = 0; i < Form1->ControlCount(); ++i) {
            auto* button = dynamic_cast<forms::TBitBtn*>(Form1->Controls(i));
            if (button != nullptr && driver::IsShown(*button)) buttons.push_back(button);
        }
        // Ordered by Left, the on-screen order, which puts the last added button first.
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->Left() < b->Left(); });
        return buttons;
    }
    static Lines Captions() {
        Lines captions;
        for (auto* button : Bar()) captions.push_back(driver::ShownText(*button));
        return captions;
    }
    forms::TBitBtn& Button(const std::string& caption) {
        // The leftmost button with that caption wins when a file was added twice; finding none
        // throws, which fails the test.
        for (auto* button : Bar())
            if (driver::ShownText(*button) == caption) return *button;
        throw rtl::Exception("no button " + caption);
    }

    // The next error dialog is read, then closed with its OK button.
    void AnswerErrorDialog() {
        // Set up before the action that raises the dialog, as ShowModal does not return until the
        // dialog is closed; records the memo's text, whether the bar was already visible and one
        // pixel of the memo, then presses OK.
        driver::WhenModal([this] {
            dialogs_.push_back({ErrorDlg->ErrMemo->Text(), driver::IsShown(*Form1),
                                driver::ShownColorAt(*ErrorDlg->ErrMemo, {20, 140})});
            driver::Click(*ErrorDlg->Button1);
        });
    }
    struct DialogSeen {
        std::string lines;
        bool barShown;
        // Zero for a dialog recorded without reading a colour.
        forms::TColor memoColor = 0;
    };

    void Drop(const std::vector<std::string>& hostPaths) {
        ASSERT_TRUE(driver::DropFiles(*Form1, hostPaths));
        driver::ProcessEvents();
    }
    void Choose(forms::TMenuItem* item) {
        driver::ChooseMainMenuItem(*item);
        driver::ProcessEvents();
    }
    static Lines BoxTexts() {
        Lines texts;
        // Every box shown so far, whether from ShowMessage or from an exception the application
        // reported.
        for (const auto& box : driver::Boxes()) texts.push_back(box.info.Text);
        return texts;
    }
    static std::uint32_t CentreOf(const std::vector<std::uint32_t>& picture) {
        // Pixel (16,16) of a 32x32 picture stored row by row, with its top byte masked off; no
        // picture gives 0.
        return picture.empty() ? 0 : picture[16 * 32 + 16] & 0xFFFFFF;
    }

    // Files many/f01.txt .. many/fNN.txt, their host paths in order.
    std::vector<std::string> ManyFiles(int count) {
        std::vector<std::string> files;
        for (int i = 1; i <= count; ++i) {
            // Numbers below ten get a leading zero, matching the captions the tests build the same
            // way.
            const std::string name =
                "c/many/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
            WriteText(name, "x");
            files.push_back(Host(name));
        }
        return files;
    }

    // The user pages the bar to its right end.
    static void ScrollToTheRightEnd() {
        const int end = Form1->HorzScrollBar().Range() - Form1->ClientWidth();
        // Each page click moves by the client width: with 30 buttons the range is 3000 and the end
        // is 3000 - 765 = 2235, reached after 765, 1530 and a clamped third click; eight buttons
        // need one click, to 35.
        for (int clicks = 0; Form1->HorzScrollBar().Position() < end && clicks < 10; ++clicks)
            driver::ClickScrollBar(*Form1, driver::ScrollBarPart::PageRight);
        ASSERT_EQ(Form1->HorzScrollBar().Position(), end);
    }

    fs::path opened_;
    std::vector<DialogSeen> dialogs_;
};

TEST_F(LaunchBar, StartsWithItsMenuAndTheBoxWhenNothingIsSaved) {
    Start(std::nullopt);
    EXPECT_EQ(BoxTexts(), Lines{"Config file Iconbar.sav not found! Loading an empty Tarvel bar"});
    EXPECT_EQ(driver::WindowCaption(*Form1),
              "Kestrow Tarvel [ a Simple Drag&Drop Application Launchpad ]");
    EXPECT_TRUE(driver::IsShown(*Form1));
    // AdjustBarSize runs only after a load, a drop or Clear All, so the window keeps its designed
    // size here.
    EXPECT_EQ(Form1->ClientWidth(), 765);
    EXPECT_EQ(Form1->ClientHeight(), 55);  // not resized
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(Form1->FileMenu->Caption(), "&File");
    Lines items;
    for (int i = 0; i < Form1->FileMenu->Count(); ++i)
        items.push_back(Form1->FileMenu->Items(i)->Caption());
    EXPECT_EQ(items, (Lines{"&Save Current IconBar", "&Reload Saved IconBar", "&Clear All", "-",
                            "E&xit"}));
    EXPECT_FALSE(driver::IsShown(*ErrorDlg));
}

TEST_F(LaunchBar, AFolderNamedIconbarSavIsNoSavedBar) {
    // FileExists is false for a folder, so FormShow takes the same branch as for no file.
    MakeFolder("c/Iconbar.sav");
    Start(std::nullopt);
    EXPECT_EQ(BoxTexts(), Lines{"Config file Iconbar.sav not found! Loading an empty Tarvel bar"});
    EXPECT_TRUE(Captions().empty());
}

TEST_F(LaunchBar, AnEmptySavedBarStartsEmptyWithoutABox) {
    Start("");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(Captions().empty());
    // An empty saved bar still goes through LoadButtons: 0 buttons give width 0, which is not
    // above 765, so height 100 and range 0.
    EXPECT_EQ(Form1->Height(), 100);
    EXPECT_EQ(Form1->HorzScrollBar().Range(), 0);
}

TEST_F(LaunchBar, ASavedBarWithAMissingFileShowsTheDialogBeforeTheBar) {
    AnswerErrorDialog();
    // gone.txt becomes a load-error line; c:\DOCS\B.TXT is found though its case differs, and its
    // caption is the name as written.
    Start("C:\\docs\\a.txt\r\nC:\\docs\\gone.txt\r\nc:\\DOCS\\B.TXT\r\n");
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].lines, "Load error: Can't locate C:\\docs\\gone.txt\r\n");
    // ShowLoadErrors runs inside FormShow, so the dialog comes up before the bar is on screen.
    EXPECT_FALSE(dialogs_[0].barShown);
    EXPECT_EQ(dialogs_[0].memoColor, 0xC0C0C0);  // the inactive border's grey
    EXPECT_TRUE(driver::IsShown(*Form1));
    // Added a.txt then B.TXT; the bar shows them last first.
    EXPECT_EQ(Captions(), (Lines{"B.TXT", "a.txt"}));
    EXPECT_EQ(ErrorDlg->ErrMemo->Text(), "");
}

TEST_F(LaunchBar, DroppedFilesBecomeButtonsInReverseOrderWithTheLastIconOnTheWindow) {
    WriteHostFile(drive_ / "apps" / "Tool.desktop",
                  "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\nIcon=kestrow-red\n");
    Start();
    // Before any drop the window has no picture, or one other than the editor's icon.
    EXPECT_TRUE(driver::ShownPicture(*Form1).empty() ||
                CentreOf(driver::ShownPicture(*Form1)) != kYellow);
    Drop({Host("c/docs/a.txt"), Host("c/docs/data.bin"), Host("c/apps/Tool.desktop")});
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(Captions(), (Lines{"Tool.desktop", "data.bin", "a.txt"}));
    const auto bar = Bar();
    for (int i = 0; i < 3; ++i) {
        // alLeft stacks the 100-pixel buttons edge to edge from 0 and stretches each one to the
        // client height.
        EXPECT_EQ(bar[i]->Left(), 100 * i);
        EXPECT_EQ(bar[i]->Width(), 100);
        EXPECT_EQ(bar[i]->Height(), Form1->ClientHeight());
        EXPECT_EQ(bar[i]->Font().Name(), "Arial");
        EXPECT_EQ(bar[i]->Font().Size(), 8);
        EXPECT_EQ(bar[i]->Layout(), forms::blGlyphTop);
    }
    EXPECT_EQ(CentreOf(driver::ShownPicture(*bar[0])), kRed);
    EXPECT_EQ(CentreOf(driver::ShownPicture(*bar[2])), kYellow);
    const std::uint32_t typeIcon = CentreOf(driver::ShownPicture(*bar[1]));
    EXPECT_NE(typeIcon, 0u);
    EXPECT_NE(typeIcon, kRed);
    EXPECT_NE(typeIcon, kYellow);
    // AddButton draws each icon through the form's own Icon, so the window keeps the last file's
    // icon, Tool.desktop's red.
    EXPECT_EQ(driver::ShownPicture(*Form1), driver::ShownPicture(*bar[0]));  // the last file's

    Drop({Host("c/docs/a.txt")});
    // Dropping a text file again switches the window to the editor's yellow icon.
    EXPECT_EQ(CentreOf(driver::ShownPicture(*Form1)), kYellow);
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

TEST_F(LaunchBar, ADropListsOnlyItsFailedNamesAndStillAddsTheOthers) {
    Start();
    MakeFolder("c/docs/folder");
    AnswerErrorDialog();
    // Two missing names and a folder, which FileExists rejects, among them; a.txt comes twice.
    Drop({Host("c/docs/gone.txt"), Host("c/docs/a.txt"), Host("c/docs/folder"),
          Host("c/docs/a.txt")});
    ASSERT_EQ(dialogs_.size(), 1u);
    // Failed names are listed in drop order, one line each, and the rest still become buttons.
    EXPECT_EQ(dialogs_[0].lines,
              "Load error: Can't locate C:\\docs\\gone.txt\r\n"
              "Load error: Can't locate C:\\docs\\folder\r\n");
    EXPECT_EQ(Captions(), (Lines{"a.txt", "a.txt"}));  // the same file twice: two buttons
    EXPECT_EQ(ErrorDlg->ErrMemo->Text(), "");
    EXPECT_FALSE(driver::IsShown(*ErrorDlg));

    // Text typed into the dialog's memo goes with it.
    driver::WhenModal([this] {
        driver::Focus(*ErrorDlg->ErrMemo);
        driver::Type("my own note");
        dialogs_.push_back({ErrorDlg->ErrMemo->Text(), true});
        driver::CloseWindow(*ErrorDlg);
    });
    Drop({Host("c/docs/gone.txt")});
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_NE(dialogs_[1].lines.find("my own note"), std::string::npos);
    EXPECT_EQ(ErrorDlg->ErrMemo->Text(), "");
    EXPECT_EQ(Captions().size(), 2u);

    Choose(Form1->SaveMenuItem);
    // Only names that became buttons are in ButtonList, so only they are saved.
    EXPECT_EQ(ReadText("c/Iconbar.sav"), "C:\\docs\\a.txt\r\nC:\\docs\\a.txt\r\n");
}

TEST_F(LaunchBar, ASymbolicLinkToNothingGivesALoadErrorLine) {
    // FileExists follows links: the broken one gives a load-error line, while the link to a.txt
    // becomes a button captioned with the link's own name.
    fs::create_symlink(Host("c/docs/never.txt"), Host("c/docs/cbroken.txt"));
    fs::create_symlink(Host("c/docs/a.txt"), Host("c/docs/alink.txt"));
    Start();
    AnswerErrorDialog();
    Drop({Host("c/docs/cbroken.txt"), Host("c/docs/alink.txt")});
    EXPECT_EQ(Captions(), Lines{"alink.txt"});
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].lines, "Load error: Can't locate C:\\docs\\cbroken.txt\r\n");
}

TEST_F(LaunchBar, ADropWithoutNamesAddsNothingAndShowsNothing) {
    Start();
    forms::TMsg msg;
    msg.hwnd = Form1->Handle();
    msg.message = forms::WM_DROPFILES;
    // A drop of no names, handed straight to the application's message hook rather than through
    // the driver.
    msg.wParam = reinterpret_cast<forms::WPARAM>(shell::CreateDrop({}));
    bool handled = false;
    forms::Application->OnMessage(msg, handled);
    // With a count of 0 no button is tried; the drop is still finished and marked handled, the
    // empty memo shows no dialog, and AdjustBarSize still runs.
    EXPECT_TRUE(handled);
    EXPECT_EQ(shell::LiveDrops(), 0u);
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(Form1->Height(), 100);  // resized all the same
}

TEST_F(LaunchBar, AFailureWhileADropIsHandledIsReportedAndTheDropStillReleased) {
    Start();
    const forms::TIconHandler shellIcons = forms::IconHandler();
    // Turning an icon into pixels now throws, so the drop fails at a.txt, the first name that
    // exists, after gone.txt has written its load-error line.
    forms::SetIconHandler({[](forms::HICON, int, int, std::vector<std::uint32_t>&) -> bool {
                               throw rtl::Exception("Out of system resources");
                           },
                           shellIcons.destroy});
    Drop({Host("c/docs/gone.txt"), Host("c/docs/a.txt"), Host("c/docs/b.txt")});
    forms::SetIconHandler(shellIcons);
    // HandleAppMessage releases the drop, clears the memo and rethrows; the application reports
    // the exception in a box, and gone.txt's line is discarded.
    EXPECT_EQ(BoxTexts(), Lines{"Out of system resources."});
    EXPECT_EQ(shell::LiveDrops(), 0u);
    // The next drop's dialog lists its own failures only.
    AnswerErrorDialog();
    Drop({Host("c/docs/lost.txt")});
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].lines, "Load error: Can't locate C:\\docs\\lost.txt\r\n");
}

TEST_F(LaunchBar, TheBarGrowsAScrollBarOnlyWhenItsButtonsPassTheClientWidth) {
    Start();
    std::vector<std::string> files;
    for (int i = 1; i <= 8; ++i) {
        WriteText("c/many/f" + std::to_string(i) + ".txt", "x");
        files.push_back(Host("c/many/f" + std::to_string(i) + ".txt"));
    }
    const struct {
        int buttons;
        int height;
        bool scrollBar;
    } cases[] = {{7, 100, false}, {8, 125, true}, {0, 100, false}};
    for (const auto& c : cases) {
        Choose(Form1->ClearAllMenuItem);
        if (c.buttons > 0) Drop(std::vector<std::string>(files.begin(), files.begin() + c.buttons));
        EXPECT_EQ(Form1->ClientWidth(), 765);
        EXPECT_EQ(Form1->Height(), c.height) << c.buttons;
        EXPECT_EQ(Form1->HorzScrollBar().Range(), 100 * c.buttons) << c.buttons;
        EXPECT_EQ(Form1->HorzScrollBar().IsScrollBarVisible(), c.scrollBar) << c.buttons;
        EXPECT_EQ(static_cast<int>(Bar().size()), c.buttons);
    }
    // Scrolled, the row moves with the scroll position.
    Drop(files);
    // 35 is the end of the range, 800 - 765, so the eighth button sits at 700 - 35 = 665.
    Form1->HorzScrollBar().SetPosition(35);
    driver::ProcessEvents();
    EXPECT_EQ(Bar().front()->Left(), -35);
    EXPECT_EQ(Bar().back()->Left(), 665);
    // A bar cleared while scrolled is scrolled back: new buttons start at the left edge again.
    Choose(Form1->ClearAllMenuItem);
    Drop({files[0], files[1]});
    EXPECT_EQ(Bar().front()->Left(), 0);
    EXPECT_EQ(Bar().back()->Left(), 100);

    // Buttons that exactly fill the client width need no scroll bar.
    Choose(Form1->ClearAllMenuItem);
    // Now 7 buttons make 700, equal to the client width and so not above it: the height stays 100.
    driver::ResizeWindow(*Form1, 700, Form1->ClientHeight());
    Drop(std::vector<std::string>(files.begin(), files.begin() + 7));
    EXPECT_EQ(Form1->Height(), 100);
    EXPECT_FALSE(Form1->HorzScrollBar().IsScrollBarVisible());
}

TEST_F(LaunchBar, ButtonsAddedWhileTheBarIsScrolledLineUpAsTheyWouldUnscrolled) {
    Start();
    WriteText("c/docs/new.txt", "x");
    // 8 buttons need one page to reach the end, 30 need three.
    for (int count : {8, 30}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> files = ManyFiles(count);
        Choose(Form1->ClearAllMenuItem);
        Drop(files);
        ScrollToTheRightEnd();
        Drop({Host("c/docs/new.txt")});
        Lines expected{"new.txt"};
        for (int i = count; i >= 1; --i)
            expected.push_back("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
        EXPECT_EQ(Captions(), expected);
        // The row begins where the content does: scrolled out of sight on the left.
        EXPECT_EQ(Bar().front()->Left(), -Form1->HorzScrollBar().Position());
        EXPECT_EQ(Bar().back()->Left(), 100 * count - Form1->HorzScrollBar().Position());

        // Saved, then reloaded with the bar scrolled: the same row.
        Choose(Form1->SaveMenuItem);
        ScrollToTheRightEnd();
        Choose(Form1->ReloadMenuItem);
        EXPECT_EQ(Captions(), expected);
        EXPECT_EQ(Bar().front()->Left(), -Form1->HorzScrollBar().Position());
    }
}

TEST_F(LaunchBar, TheScrollBarStepsEightPixelsAnArrowClickAndAPageBesideTheThumb) {
    const std::vector<std::string> files = ManyFiles(30);
    Start();
    Drop(files);
    auto position = [] { return Form1->HorzScrollBar().Position(); };
    using driver::ScrollBarPart;
    driver::ClickScrollBar(*Form1, ScrollBarPart::RightArrow);
    // 30 buttons give a range of 3000: an arrow steps 8, and a page steps the client width of 765.
    EXPECT_EQ(position(), 8);
    driver::ClickScrollBar(*Form1, ScrollBarPart::RightArrow);
    EXPECT_EQ(position(), 16);
    driver::ClickScrollBar(*Form1, ScrollBarPart::LeftArrow);
    EXPECT_EQ(position(), 8);
    driver::ClickScrollBar(*Form1, ScrollBarPart::PageRight);
    EXPECT_EQ(position(), 8 + 765);
    driver::ClickScrollBar(*Form1, ScrollBarPart::PageLeft);
    EXPECT_EQ(position(), 8);
    // A notch of the wheel over the bar scrolls three steps, as it scrolls three lines of text.
    driver::TurnWheelOverScrollBar(*Form1, 1);
    // One notch right is three steps, 8 + 24 = 32; two notches left would reach 32 - 48 = -16,
    // clamped to 0.
    EXPECT_EQ(position(), 8 + 3 * 8);
    driver::TurnWheelOverScrollBar(*Form1, -2);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(Bar().front()->Left(), 0);
}

TEST_F(LaunchBar, AButtonOpensItsFileInItsFolder) {
    Start();
    Drop({Host("c/docs/b.txt")});
    driver::Click(Button("b.txt"));
    const auto record = win::testing::WaitForLines(opened_);
    ASSERT_TRUE(record) << "the editor did not open the file";
    // LaunchProgram passes the file's folder, from ExtractFilePath, as the working folder; the
    // recorder logs it first and the opened file last.
    EXPECT_EQ(record->front(), Host("c/docs"));
    EXPECT_EQ(record->back(), Host("c/docs/b.txt"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LaunchBar, ADesktopEntryButtonStartsItsApplicationWithItsIcon) {
    const fs::path started = root_ / "started";
    WriteHostFile(root_ / "bin" / "app", RecorderScript(started), fs::perms(0755));
    InstallApplication("app", (root_ / "bin" / "app").string(), "kestrow-blue");
    // The desktop's menu entry, as a file manager drags it onto the bar.
    fs::create_symlink(root_ / "data" / "applications" / "app.desktop", drive_ / "app.desktop");
    Start();
    Drop({Host("c/app.desktop")});
    // The button's icon comes from the entry's Icon line, the blue theme icon.
    EXPECT_EQ(CentreOf(driver::ShownPicture(Button("app.desktop"))), kBlue);
    driver::Click(Button("app.desktop"));
    const auto record = win::testing::WaitForLines(started);
    ASSERT_TRUE(record) << "the application did not start";
    EXPECT_EQ(record->size(), 2u);  // started, not handed the entry as a document
    EXPECT_FALSE(fs::exists(opened_));
}

// Executable scripts named as documents, as Windows reads names (trailing blanks and dots
// dropped) or with a line break in the name, are opened by the documents' application.
TEST_F(LaunchBar, ScriptsNamedAsDocumentsAreOpenedNotRun) {
    // Each file is an executable recorder script under a document-like name.
    const std::string names[] = {"photo.jpg ", "notes2.txt.", "memo.txt\n"};
    const fs::path ran = root_ / "ran";
    for (const std::string& name : names)
        WriteHostFile(drive_ / "docs" / name, RecorderScript(ran), fs::perms(0755));
    Start();
    Drop({Host("c/docs/" + names[0]), Host("c/docs/" + names[1]), Host("c/docs/" + names[2])});
    // The line break shows as the private-use character U+F00A, the Windows form of that byte; the
    // order is the reverse of the drop.
    ASSERT_EQ(Captions(), (Lines{"memo.txt\uF00A", "notes2.txt.", "photo.jpg "}));
    for (std::size_t i = 0; i < 3; ++i) {
        fs::remove(opened_);
        driver::Click(*Bar()[i]);
        const auto record = win::testing::WaitForLines(opened_);
        // The i-th button from the left is the (2 - i)-th name dropped; a line break in a name
        // splits the record, so lines from the third on are joined back with it.
        ASSERT_TRUE(record && record->size() >= 3) << names[2 - i] << " was not opened";
        std::string path = (*record)[2];
        for (std::size_t k = 3; k < record->size(); ++k) path += "\n" + (*record)[k];
        EXPECT_EQ(path, Host("c/docs/" + names[2 - i]));
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(fs::exists(ran));
}

TEST_F(LaunchBar, AFailedLaunchSaysWhyAndKeepsTheButton) {
    WriteText("c/gone/lost.txt", "x");
    WriteText("c/docs/deleted.txt", "x");
    WriteHostFile(drive_ / "tools" / "broken", "#!/nowhere/sh\n", fs::perms(0755));
    Start();
    // Four buttons whose launches fail in four ways once the files and the folder are removed.
    Drop({Host("c/docs/deleted.txt"), Host("c/gone/lost.txt"), Host("c/docs/data.bin"),
          Host("c/tools/broken")});
    fs::remove(Host("c/docs/deleted.txt"));
    fs::remove_all(Host("c/gone"));
    const struct {
        const char* caption;
        const char* message;
    } cases[] = {
        {"deleted.txt", "ERROR!: C:\\docs\\deleted.txt not found!"},
        {"lost.txt", "ERROR!: Path to C:\\gone\\lost.txtnot found!"},
        {"data.bin", "ERROR!: There is no application associated with C:\\docs\\data.bin!"},
        {"broken", "ERROR!: Couldn't run C:\\tools\\broken"},
    };
    // Each case gets its own box: deleted.txt is SE_ERR_FNF, lost.txt with its folder gone is
    // SE_ERR_PNF, data.bin is SE_ERR_NOASSOC, and the script with a missing interpreter falls to
    // the default.
    for (const auto& c : cases) {
        driver::ClearBoxes();
        driver::Click(Button(c.caption));
        EXPECT_EQ(BoxTexts(), Lines{c.message}) << c.caption;
    }
    // ButtonClick reports and returns, so no button is removed.
    EXPECT_EQ(Captions().size(), 4u);
}

TEST_F(LaunchBar, SaveWritesTheButtonsInTheOrderTheyCameAndReloadBringsThemBack) {
    Start();
    Drop({Host("c/docs/a.txt"), Host("c/docs/b.txt")});
    Drop({Host("c/docs/c.txt")});
    Choose(Form1->SaveMenuItem);
    // The file lists ButtonList in the order the files were added, not the bar's order, one CRLF
    // line each.
    EXPECT_EQ(ReadText("c/Iconbar.sav"),
              "C:\\docs\\a.txt\r\nC:\\docs\\b.txt\r\nC:\\docs\\c.txt\r\n");
    EXPECT_TRUE(BoxTexts().empty());

    Drop({Host("c/docs/data.bin")});  // not saved: gone after a reload
    Choose(Form1->ReloadMenuItem);
    // Reload clears the bar first, so the unsaved data.bin is gone, then adds the three lines in
    // order, shown reversed; the range is 3 * 100 = 300.
    EXPECT_EQ(Captions(), (Lines{"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(Form1->HorzScrollBar().Range(), 300);

    Choose(Form1->ClearAllMenuItem);
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(Form1->Height(), 100);
    EXPECT_EQ(Form1->HorzScrollBar().Range(), 0);
    // Three lines of 13 characters plus CRLF: 3 * 15 = 45 bytes.
    EXPECT_EQ(ReadText("c/Iconbar.sav").size(), 45u);  // untouched until saved
    Choose(Form1->SaveMenuItem);
    EXPECT_EQ(ReadText("c/Iconbar.sav"), "");
}

TEST_F(LaunchBar, AClearedButtonStaysGoneWhenADialogHandsTheFocusBack) {
    Start("C:\\docs\\a.txt\r\nC:\\docs\\b.txt\r\n");
    forms::TBitBtn& cleared = Button("b.txt");
    // The button to be cleared has the focus, and its screen position is kept so the test can look
    // there later.
    driver::Focus(cleared);
    ASSERT_EQ(driver::FocusedControl(), &cleared);
    const forms::TPoint where = cleared.ClientToScreen({10, 10});
    Choose(Form1->ClearAllMenuItem);
    MakeFolder("c/docs/folder");
    AnswerErrorDialog();
    // A folder gives a load-error dialog, whose closing hands the focus back to the bar.
    Drop({Host("c/docs/folder")});
    ASSERT_EQ(dialogs_.size(), 1u);
    // The focus is back on the bar, and the button is nowhere, neither on the bar nor as a
    // window of its own where it stood.
    EXPECT_EQ(forms::Application->ActiveForm(), Form1);
    EXPECT_EQ(Form1->ActiveControl(), nullptr);
    EXPECT_NE(driver::FocusedControl(), &cleared);
    EXPECT_FALSE(driver::IsShown(cleared));
    EXPECT_NE(driver::ControlSeenAt(*Form1, Form1->ScreenToClient(where)), &cleared);
    EXPECT_NE(driver::ControlSeenAt(
                  *Form1, Form1->ScreenToClient({cleared.Left() + 10, cleared.Top() + 10})),
              &cleared);
    EXPECT_TRUE(Captions().empty());
    // Keys go to the bar and open nothing.
    driver::PressKey(forms::VK_SPACE);
    // Pressing Space launched nothing: no focused button took it.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LaunchBar, NamesWithAControlCharacterOrAStrayByteAreDroppedSavedAndReloaded) {
    // The line break in the last name must not become a line of its own in the saved bar, where
    // it would name another file.
    const std::string names[] = {"two\nlines.txt", "caf\xE9.txt", "x\nC:\\docs\\a.txt"};
    // A line break, a lone byte that is not UTF-8, and a name holding a line break followed by a
    // full path.
    for (const std::string& name : names) WriteText("c/docs/" + name, "x\n");
    Start();
    Drop({Host("c/docs/" + names[0]), Host("c/docs/" + names[1]), Host("c/docs/" + names[2])});
    // Each such byte b shows as U+F000 + b, so the name stays one line with no ':' or '\' of its
    // own.
    const Lines bar{"x\uF00AC\uF03A\uF05Cdocs\uF05Ca.txt", "caf\uF0E9.txt", "two\uF00Alines.txt"};
    EXPECT_EQ(Captions(), bar);
    Choose(Form1->SaveMenuItem);
    // The saved file holds those characters too, so each line reloads to the same file rather than
    // to C:\docs\a.txt.
    EXPECT_EQ(ReadText("c/Iconbar.sav"),
              "C:\\docs\\two\uF00Alines.txt\r\nC:\\docs\\caf\uF0E9.txt\r\n"
              "C:\\docs\\x\uF00AC\uF03A\uF05Cdocs\uF05Ca.txt\r\n");
    Choose(Form1->ClearAllMenuItem);
    Choose(Form1->ReloadMenuItem);
    EXPECT_EQ(Captions(), bar);
    EXPECT_TRUE(BoxTexts().empty());

    // Each button opens its own file (the recorder writes a line break in a name as it is).
    for (std::size_t i = 0; i < bar.size(); ++i) {
        fs::remove(opened_);
        driver::Click(Button(bar[i]));
        const auto record = win::testing::WaitForLines(opened_);
        ASSERT_TRUE(record && record->size() >= 3) << "the editor did not open " << bar[i];
        std::string opened = (*record)[2];
        for (std::size_t k = 3; k < record->size(); ++k) opened += "\n" + (*record)[k];
        // Left to right is the reverse of the drop, so button i opens names[2 - i].
        EXPECT_EQ(opened, Host("c/docs/" + names[bar.size() - 1 - i]));
    }
}

TEST_F(LaunchBar, ReloadWithoutTheFileKeepsTheBar) {
    Start(std::nullopt);
    Drop({Host("c/docs/a.txt")});
    // FileExists does not see a folder, so ReloadMenuItemClick shows its box and never calls
    // LoadButtons.
    MakeFolder("c/Iconbar.sav");  // a folder is no saved bar
    driver::ClearBoxes();
    Choose(Form1->ReloadMenuItem);
    EXPECT_EQ(BoxTexts(), Lines{"Can't load buttons. Config file Iconbar.sav not found!"});
    EXPECT_EQ(Captions(), Lines{"a.txt"});
}

TEST_F(LaunchBar, TheSavedBarIsReadLineByLineAsText) {
    const struct {
        std::string bytes;
        Lines bar;  // left to right
        std::string errors;
    } cases[] = {
        {"C:\\docs\\a.txt\r\nC:\\docs\\b.txt", {"b.txt", "a.txt"}, ""},
        {"C:\\docs\\a.txt\rC:\\docs\\b.txt\r", {"b.txt", "a.txt"}, ""},
        {"C:\\docs\\a.txt\nC:\\docs\\b.txt\n", {"b.txt", "a.txt"}, ""},
        {"C:\\docs\\a.txt\r\n\r\nC:\\docs\\b.txt\r\n",
         {"b.txt", "a.txt"},
         "Load error: Can't locate \r\n"},
        {"C:\\docs\\a.txt\r\n\r\n", {"a.txt"}, "Load error: Can't locate \r\n"},
        {std::string("C:\\docs\\a.txt\r\nC:\\docs\\b\0.txt\r\nC:\\docs\\c.txt\r\n", 42),
         {"a.txt"},
         "Load error: Can't locate C:\\docs\\b\r\n"},
        {"C:\\docs\\a.txt\r\nC:\\docs\\a.txt\r\n", {"a.txt", "a.txt"}, ""},
        {" C:\\docs\\a.txt\r\n", {}, "Load error: Can't locate  C:\\docs\\a.txt\r\n"},
        {"docs\\c.txt\r\n", {"c.txt"}, ""},  // relative to the current directory
    };
    // CR, LF and CRLF each end a line; an empty line is a name of nothing; reading stops at a NUL,
    // which cuts the second line to C:\docs\b; duplicates stay; a leading blank is kept and names
    // no file; a relative line is taken from the current directory, C:\.
    Start();
    for (const auto& c : cases) {
        WriteText("c/ICONBAR.SAV", c.bytes);  // found whatever its letter case
        // Removed so that the load can only have found the upper-case name.
        fs::remove(Host("c/Iconbar.sav"));
        if (!c.errors.empty()) AnswerErrorDialog();
        // Cleared after the setup, so dialogs_[0] is this case's dialog.
        dialogs_.clear();
        Choose(Form1->ReloadMenuItem);
        EXPECT_EQ(Captions(), c.bar) << testing::PrintToString(c.bytes);
        EXPECT_EQ(dialogs_.empty() ? "" : dialogs_[0].lines, c.errors)
            << testing::PrintToString(c.bytes);
        fs::remove(Host("c/ICONBAR.SAV"));
    }
}

TEST_F(LaunchBar, AFileThatCannotBeOpenedLeavesTheBarAsItWas) {
    Start();
    Drop({Host("c/docs/a.txt"), Host("c/docs/b.txt")});
    WriteText("c/Iconbar.sav", "C:\\docs\\c.txt\r\n");
    // Another handle on the file keeps the load, which shares it with nobody, out.
    const rtl::THandle held =
        rtl::FileOpen("C:\\Iconbar.sav", rtl::fmOpenRead | rtl::fmShareDenyNone);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    // LoadFromFile throws before ClearButtons, so the reload's exception box is all that happens.
    Choose(Form1->ReloadMenuItem);
    rtl::FileClose(held);
    EXPECT_EQ(BoxTexts(), Lines{"Cannot open file Iconbar.sav."});
    EXPECT_EQ(Captions(), (Lines{"b.txt", "a.txt"}));
    EXPECT_EQ(Form1->HorzScrollBar().Range(), 200);
}

TEST_F(LaunchBar, AtStartUpAFileThatCannotBeOpenedIsReportedAndTheBarStillComesUp) {
    WriteText("c/Iconbar.sav", "C:\\docs\\a.txt\r\n");
    const rtl::THandle held =
        rtl::FileOpen("C:\\Iconbar.sav", rtl::fmOpenRead | rtl::fmShareDenyNone);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    // FormShow's exception is reported, yet the window still comes up, empty.
    Start(std::nullopt);
    rtl::FileClose(held);
    EXPECT_EQ(BoxTexts(), Lines{"Cannot open file Iconbar.sav."});
    EXPECT_TRUE(driver::IsShown(*Form1));
    EXPECT_TRUE(Captions().empty());
}

TEST_F(LaunchBar, SaveThatCannotCreateTheFileSaysSoAndWritesNothing) {
    Start();
    Drop({Host("c/docs/a.txt")});
    fs::remove(Host("c/Iconbar.sav"));
    MakeFolder("c/Iconbar.sav");
    driver::ClearBoxes();
    // Creating a file where a folder stands fails; the box reports it and the folder stays empty.
    Choose(Form1->SaveMenuItem);
    EXPECT_EQ(BoxTexts(), Lines{"Cannot create file Iconbar.sav."});
    EXPECT_TRUE(Names("c/Iconbar.sav").empty());
    EXPECT_EQ(Captions(), Lines{"a.txt"});
}

TEST_F(LaunchBar, AFailedSaveLeavesTheSavedBarByteForByte) {
    const std::string saved = "C:\\docs\\a.txt\r\n";
    Start(saved);
    Drop({Host("c/docs/b.txt"), Host("c/docs/c.txt")});
    {
        rtl::tests::FileSizeLimit full(20);  // the disk fills up during the write
        // 20 bytes hold the first 15-byte line but not the second.
        Choose(Form1->SaveMenuItem);
    }
    EXPECT_EQ(BoxTexts(), Lines{"Stream write error."});
    // The old 15-byte file is kept whole, so a failed save never cuts the saved bar short.
    EXPECT_EQ(ReadText("c/Iconbar.sav"), saved);
    EXPECT_EQ(Names("c"), (Lines{"Iconbar.sav", "docs"}));  // nothing left beside it
    driver::ClearBoxes();
    Choose(Form1->SaveMenuItem);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(ReadText("c/Iconbar.sav"), saved + "C:\\docs\\b.txt\r\nC:\\docs\\c.txt\r\n");
}

TEST_F(LaunchBar, SaveWritesThroughALinkAndKeepsTheFilesPermissions) {
    WriteHostFile(Host("c/conf/bar.sav"), "C:\\docs\\a.txt\r\n", fs::perms(0600));
    fs::create_symlink(Host("c/conf/bar.sav"), Host("c/Iconbar.sav"));
    Start(std::nullopt);
    EXPECT_EQ(Captions(), Lines{"a.txt"});
    Drop({Host("c/docs/b.txt")});
    // Saving goes to the link's target; the link stays a link and the target keeps mode 0600.
    Choose(Form1->SaveMenuItem);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(fs::is_symlink(Host("c/Iconbar.sav")));
    EXPECT_EQ(ReadText("c/conf/bar.sav"), "C:\\docs\\a.txt\r\nC:\\docs\\b.txt\r\n");
    EXPECT_EQ(fs::status(Host("c/conf/bar.sav")).permissions(), fs::perms(0600));
}

TEST_F(LaunchBar, APathLongerThan255CharactersIsOpenedWhole) {
    // A stored path longer than a dropped name can be, whose first 255 characters name another
    // file: the button's icon and its launch are the whole path's.
    const std::string folder = "c/" + std::string(120, 'd');
    const std::string longName = std::string(130, 'n') + ".txt";
    WriteText(folder + "/" + longName, "x");
    const std::string full = "C:\\" + std::string(120, 'd') + "\\" + longName;
    ASSERT_GT(full.size(), 255u);
    const std::string prefix = full.substr(0, 255);
    // The first 255 characters end with the 130 n's and the dot; a script by that name sits beside
    // the long file.
    WriteHostFile(Host(folder + "/" + prefix.substr(prefix.rfind('\\') + 1)), "#!/nowhere/sh\n",
                  fs::perms(0755));
    // Loaded from the saved bar, the path reaches AddButton whole, since its icon buffer is sized
    // to the path.
    Start(full + "\r\n");
    ASSERT_EQ(Captions(), Lines{longName});
    // Dropped, the same name does not fit the drop's buffer and arrives as a name of nothing.
    AnswerErrorDialog();
    Drop({Host(folder + "/" + longName)});
    ASSERT_EQ(dialogs_.size(), 1u);
    // The expected line is the name as the drop delivers it, and no file exists by that name.
    EXPECT_EQ(dialogs_[0].lines, "Load error: Can't locate " + full.substr(0, 249) + "|.txt\r\n");

    // The icon is the text file's yellow, and the launch opens the long name, not the script.
    EXPECT_EQ(CentreOf(driver::ShownPicture(Button(longName))), kYellow);
    driver::Click(Button(longName));
    EXPECT_TRUE(BoxTexts().empty());
    const auto record = win::testing::WaitForLines(opened_);
    ASSERT_TRUE(record) << "the editor did not open the file";
    EXPECT_EQ(record->back(), Host(folder + "/" + longName));
}

// Cut to the 254 characters that the drop's buffer holds, the dropped name would be that of an
// existing program: the drop refuses the name instead of running the program later.
TEST_F(LaunchBar, ADroppedNameThatDoesNotFitNamesNoOtherFile) {
    const std::string folder = std::string(247, 'D');
    const std::string program = "C:\\" + folder + "\\run";
    // C:\, 247 folder characters and \run: 3 + 247 + 4 = 254.
    ASSERT_EQ(program.size(), 254u);
    const fs::path ran = root_ / "ran";
    WriteHostFile(Host("c/" + folder + "/run"), RecorderScript(ran), fs::perms(0755));
    WriteText("c/" + folder + "/run-me-later-notes.txt", "x\n");
    const std::string dropped = program + "-me-later-notes.txt";
    Start();
    AnswerErrorDialog();
    Drop({Host("c/" + folder + "/run-me-later-notes.txt")});
    EXPECT_TRUE(Captions().empty());
    ASSERT_EQ(dialogs_.size(), 1u);
    // The name as the drop delivers it names nothing, so it is only a load-error line: no button,
    // an empty save, and the program never runs.
    EXPECT_EQ(dialogs_[0].lines,
              "Load error: Can't locate " + dropped.substr(0, 249) + "|.txt\r\n");
    Choose(Form1->SaveMenuItem);
    EXPECT_EQ(ReadText("c/Iconbar.sav"), "");
    EXPECT_FALSE(fs::exists(ran));
}

TEST_F(LaunchBar, ExitEndsTheProgramWithoutSaving) {
    Start();
    Drop({Host("c/docs/a.txt")});
    Choose(Form1->ExitMenuItem);
    EXPECT_TRUE(forms::Application->Terminated());
    // Exit just closes; Iconbar.sav keeps the empty content that Start wrote.
    EXPECT_EQ(ReadText("c/Iconbar.sav"), "");
}

}  // namespace
