// Forms as the application makes and shows them: the form variable, OnCreate failures, modal
// results and the close box, activation.

#include <gtest/gtest.h>

#include <QApplication>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/library_access.h"
#include "forms/panel.h"
#include "forms/toolkit.h"
#include "testform.h"
#include "testing/driver.h"

namespace {

using namespace forms;

// These form variables live across all tests in this namespace. Each test sets them again by
// passing them to CreateForm.
TTestForm* TestForm = nullptr;
TTestForm* SecondForm = nullptr;

// The sizes come from the form's resource. An outer size of 801x482 against a client of 793x455
// gives a frame of 8 wide and 27 tall, the same margins the geometry tests below rely on.
TEST(Form, CreateFormSetsTheVariableBeforeOnCreateAndReadsTheResource) {
    Application->CreateForm(TestForm);
    EXPECT_EQ(Application->MainForm(), TestForm);
    EXPECT_EQ(TestForm->Caption(), "Test Form");
    EXPECT_EQ(TestForm->Width(), 801);
    EXPECT_EQ(TestForm->Height(), 482);
    EXPECT_EQ(TestForm->ClientWidth(), 793);
    EXPECT_EQ(TestForm->ClientHeight(), 455);
    ASSERT_NE(TestForm->NameEdit, nullptr);
    EXPECT_EQ(TestForm->NameEdit->Parent(), TestForm->Header);
    EXPECT_EQ(TestForm->DeleteItem->Parent(), TestForm->Popup->Items());
    EXPECT_EQ(TestForm->DeleteItem->ShortCut(), VK_DELETE);
    // "create done" shows that OnCreate ran to its end.
    EXPECT_EQ(TestForm->log, (std::vector<std::string>{"create", "create done"}));
    // Only the first form made is the main form.
    Application->CreateForm(SecondForm);
    EXPECT_EQ(Application->MainForm(), TestForm);
}

// The next OnCreate throws. The test expects a single error box captioned with the application
// title and holding only OK. The log stops at "create" because the rest of OnCreate was skipped,
// yet the form is still shown with its caption.
TEST(Form, AnExceptionLeavingOnCreateIsShownAndTheFormIsMadeAllTheSame) {
    Application->SetTitle("diskbrowser");
    TTestForm::failNextCreate = true;
    Application->CreateForm(TestForm);
    ASSERT_EQ(driver::Boxes().size(), 1u);
    const auto& box = driver::Boxes()[0];
    EXPECT_EQ(box.info.Type, mtError);
    EXPECT_EQ(box.info.Caption, "diskbrowser");
    EXPECT_EQ(box.info.Text, "Not a valid drive ID.");
    EXPECT_EQ(box.buttons, (std::vector<AnsiString>{"OK"}));
    EXPECT_EQ(TestForm->log, (std::vector<std::string>{"create"}));
    driver::StartApplication();
    EXPECT_TRUE(driver::IsShown(*TestForm));
    EXPECT_EQ(driver::WindowCaption(*TestForm), "Test Form");
}

// Closing a form other than the main one only hides it, whether by the close box or by a queued
// WM_CLOSE. The program ends only when the main form closes.
TEST(Form, ClosingTheMainFormEndsTheProgramAndAnotherFormIsHidden) {
    Application->CreateForm(TestForm);
    Application->CreateForm(SecondForm);
    driver::StartApplication();
    SecondForm->Show();
    driver::CloseWindow(*SecondForm);
    EXPECT_FALSE(SecondForm->Visible());
    EXPECT_FALSE(Application->Terminated());
    SecondForm->Show();
    // The posted WM_CLOSE waits in the queue, so events must be processed before the visibility
    // check.
    PostMessage(SecondForm->Handle(), WM_CLOSE, 0, 0);
    driver::ProcessEvents();
    EXPECT_FALSE(SecondForm->Visible());
    driver::CloseWindow(*TestForm);
    EXPECT_TRUE(Application->Terminated());
}

// act runs inside the modal loop through WhenModal, and expected is the value ShowModal must
// return.
struct ModalCase {
    const char* name;
    std::function<void()> act;
    TModalResult expected;
};

// The close box and Close() both end the modal showing with mrCancel. After each case the form
// must be hidden again.
TEST(Form, ShowModalReturnsTheResultThatEndsIt) {
    const ModalCase cases[] = {
        {"button with a modal result", [] { driver::Click(*SecondForm->OkButton); }, mrOk},
        {"handler sets the result", [] { SecondForm->SetModalResult(mrCancel); }, mrCancel},
        {"close box", [] { driver::CloseWindow(*SecondForm); }, mrCancel},
        {"Close()", [] { SecondForm->Close(); }, mrCancel},
    };
    Application->CreateForm(TestForm);
    Application->CreateForm(SecondForm);
    driver::StartApplication();
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The action is set again before every ShowModal, so each showing is ended by its own
        // case.
        driver::WhenModal(c.act);
        EXPECT_EQ(SecondForm->ShowModal(), c.expected);
        EXPECT_FALSE(SecondForm->Visible());
    }
}

// The main form is activated once at start. Each modal showing adds exactly one activation to
// SecondForm, and closing a message box inside that showing adds none.
TEST(Form, OnActivateRunsOncePerModalShowingAndNotAfterABoxCloses) {
    Application->CreateForm(TestForm);
    Application->CreateForm(SecondForm);
    driver::StartApplication();
    EXPECT_EQ(std::count(TestForm->log.begin(), TestForm->log.end(), "activate"), 1);
    for (int showing = 1; showing <= 2; ++showing) {
        driver::WhenModal([] {
            // A message box is opened inside the modal form's loop. Processing events after it
            // closes lets any activation it causes arrive before the count is taken.
            MessageDlg("Assign no text to this macro key?", mtConfirmation, {mbOK, mbCancel}, 0);
            driver::ProcessEvents();
            SecondForm->SetModalResult(mrOk);
        });
        SecondForm->ShowModal();
        driver::ProcessEvents();
        EXPECT_EQ(std::count(SecondForm->log.begin(), SecondForm->log.end(), "activate"), showing);
    }
    // The main form gets the focus back without a new activation.
    EXPECT_EQ(std::count(TestForm->log.begin(), TestForm->log.end(), "activate"), 1);
    // After the loop the main form is active again, while its activation count is still 1.
    EXPECT_EQ(Application->ActiveForm(), TestForm);
}

// The edit gets the focus back only when it is left alone. If it was hidden with its panel,
// disabled, taken off its form or moved to another form, the focus goes to the form itself and
// ActiveControl becomes null.
TEST(Form, TheFocusComesBackAfterAModalWindowOnlyToAControlStillShownOnTheForm) {
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        bool backToTheEdit;
    } cases[] = {
        {"left alone", [] {}, true},
        {"its panel hidden", [] { TestForm->Header->Hide(); }, false},
        {"disabled", [] { TestForm->NameEdit->SetEnabled(false); }, false},
        {"taken off its form", [] { TestForm->NameEdit->SetParent(nullptr); }, false},
        {"moved to another form", [] { TestForm->NameEdit->SetParent(SecondForm); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Application->CreateForm(TestForm);
        Application->CreateForm(SecondForm);
        driver::StartApplication();
        // The edit is the only control of the form that takes the focus: none other can take
        // it over while the modal window is up.
        TestForm->OkButton->SetEnabled(false);
        TestForm->Check->SetEnabled(false);
        driver::Focus(*TestForm->NameEdit);
        // The edit's screen spot is taken before the modal window, while the edit is still on the
        // form. It is checked later once the edit is gone.
        const TPoint where = TestForm->NameEdit->ClientToScreen({5, 5});
        driver::WhenModal([&] {
            c.meanwhile();
            SecondForm->SetModalResult(mrOk);
        });
        SecondForm->ShowModal();
        driver::ProcessEvents();
        if (c.backToTheEdit) {
            EXPECT_EQ(driver::FocusedControl(), TestForm->NameEdit);
            EXPECT_EQ(TestForm->ActiveControl(), TestForm->NameEdit);
        } else {
            EXPECT_EQ(driver::FocusedControl(), TestForm);
            EXPECT_EQ(TestForm->ActiveControl(), nullptr);
        }
        // A control off every form is no window of its own, even when told to take the focus.
        if (TestForm->NameEdit->Parent() == nullptr) {
            // This runs only in the "taken off its form" case, since a moved edit has SecondForm
            // as its parent.
            TestForm->NameEdit->SetFocus();
            driver::ProcessEvents();
            EXPECT_FALSE(driver::IsShown(*TestForm->NameEdit));
            const TPoint own = TestForm->NameEdit->ClientToScreen({5, 5});
            // Neither the old spot nor the point computed from the detached edit's own coordinates
            // may show the edit.
            for (TPoint p : {where, own}) {
                EXPECT_NE(driver::ControlSeenAt(*TestForm, TestForm->ScreenToClient(p)),
                          TestForm->NameEdit);
            }
            EXPECT_NE(driver::FocusedControl(), TestForm->NameEdit);
        }
        // Each case starts from fresh forms; the next CreateForm makes a new TestForm the main
        // form.
        driver::Reset();
    }
}

}  // namespace

namespace {

using namespace forms;

// OnResize runs for every width change, including the one made inside the handler. Setting 150
// logs 150, the handler raises it to 200, and that logs 200. The client width is then 200 - 8 =
// 192.
TEST(FormGeometry, OnResizeFollowsWidthSetByCodeAlsoFromInsideOnResize) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    std::vector<int> widths;
    form->OnResize = [&](TObject*) {
        widths.push_back(form->Width());
        if (form->Width() < 200) form->SetWidth(200);
    };
    driver::StartApplication();
    widths.clear();
    form->SetWidth(150);
    EXPECT_EQ(widths, (std::vector<int>{150, 200}));
    EXPECT_EQ(form->Width(), 200);
    EXPECT_EQ(form->ClientWidth(), 192);
}

// A user resize sets the client to 600x300, and the outer size adds the frame (8 and 27). The
// Header control spans the new client width of 600.
TEST(FormGeometry, TheUserResizingTheWindowResizesTheFormAndItsAlignedControls) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    driver::StartApplication();
    driver::ResizeWindow(*form, 600, 300);
    EXPECT_EQ(form->ClientWidth(), 600);
    EXPECT_EQ(form->ClientHeight(), 300);
    EXPECT_EQ(form->Width(), 608);
    EXPECT_EQ(form->Height(), 327);
    EXPECT_EQ(form->Header->Width(), 600);
}

// The bounds' position is replaced by centring when the form is shown. On a screen 1920 wide at
// left 0, for example, Left becomes (1920 - 435) / 2 = 742 by integer division.
TEST(FormGeometry, AScreenCentredFormIsCentredWhenShown) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    form->SetPosition(poScreenCenter);
    form->SetBounds(583, 371, 435, 326);
    driver::StartApplication();
    const TRect screen = driver::ScreenRect();
    EXPECT_EQ(form->Left(), screen.Left + (screen.Width() - 435) / 2);
    EXPECT_EQ(form->Top(), screen.Top + (screen.Height() - 326) / 2);
}

// The Header is removed first so it takes no room. Eight left-aligned panels of 100 make a row of
// 800, which is wider than the client's 773 - 8 = 765, so the bar appears. The bar takes 16 off
// the client height: 125 - 27 - 16 = 82. The test expects the first panel added at 700 and the
// last at 0, and a bar position of 35 moves the row 35 to the left.
TEST(FormGeometry, AHorizontalRangeWiderThanTheClientShowsTheBarAndSpreadsTheRow) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    form->Header->SetParent(nullptr);
    form->SetBounds(0, 0, 773, 100);
    std::vector<TPanel*> buttons;
    for (int i = 0; i < 8; ++i) {
        auto* b = new TPanel(form);
        b->SetWidth(100);
        b->SetAlign(alLeft);
        b->SetParent(form);
        buttons.push_back(b);
    }
    form->SetHeight(125);
    form->HorzScrollBar().SetRange(800);
    EXPECT_TRUE(form->HorzScrollBar().IsScrollBarVisible());
    EXPECT_EQ(form->ClientHeight(), 125 - 27 - 16);
    EXPECT_EQ(buttons[0]->Left(), 700);
    EXPECT_EQ(buttons[7]->Left(), 0);
    form->HorzScrollBar().SetPosition(35);
    EXPECT_EQ(buttons[7]->Left(), -35);
    EXPECT_EQ(buttons[0]->Height(), form->ClientHeight());
    // A range equal to the client width needs no bar.
    form->HorzScrollBar().SetRange(765);
    EXPECT_FALSE(form->HorzScrollBar().IsScrollBarVisible());
}

// The flag starts true, so an OnShow that never ran would fail the test.
TEST(FormGeometry, OnShowRunsBeforeTheWindowIsOnTheScreen) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    bool shownDuringOnShow = true;
    form->OnShow = [&](TObject*) { shownDuringOnShow = driver::IsShown(*form); };
    driver::StartApplication();
    EXPECT_FALSE(shownDuringOnShow);
    EXPECT_TRUE(driver::IsShown(*form));
}

}  // namespace

namespace {

using namespace forms;

// The queued callback runs inside Run's loop. A click on the OK button does not end the loop, but
// closing the main form does. After Run the forms are destroyed and the Application owns no
// components.
TEST(Run, ShowsTheMainFormLoopsUntilItClosesAndThenReleasesTheForms) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    bool shownInLoop = false;
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    Toolkit().RunSoon([&] {
        shownInLoop = driver::IsShown(*form);
        driver::Click(*form->OkButton);  // the loop goes on after a click
        form->Close();
    });
    Application->Run();
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application->ComponentCount(), 0);
    // Run leaves the Application finished, so it is prepared again here.
    Application->Initialize();  // for the tests after this one
}

// Forms made and reset one after another without an event loop between them (tests,
// benchmarks) leave no widgets behind.
TEST(Reset, TheWidgetsOfTheFormsGoWithThem) {
    // Messages are processed before and after the reset so any deletions left for the loop happen
    // inside each round.
    const auto openAndReset = [] {
        TTestForm* form = nullptr;
        Application->CreateForm(form);
        driver::StartApplication();
        Application->ProcessMessages();
        TLibraryAccess::ResetApplication();
        Application->ProcessMessages();
    };
    // The first round makes the widgets the toolkit keeps for good, so the baseline is taken after
    // it. A second round must leave the widget count unchanged.
    openAndReset();  // what the toolkit makes once, it keeps
    const qsizetype before = QApplication::allWidgets().size();
    openAndReset();
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

}  // namespace

namespace {

using namespace forms;

// Two WM_DROPFILES are posted while SecondForm is modal, one to the main form and one with no
// window. Both must reach OnMessage, in posting order.
TEST(ModalLoop, TheHookSeesPostedMessagesWhileAModalFormIsUp) {
    Application->CreateForm(TestForm);
    Application->CreateForm(SecondForm);
    driver::StartApplication();
    std::vector<WPARAM> drops;
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
        if (msg.message != WM_DROPFILES) return;
        drops.push_back(msg.wParam);
        handled = true;
    };
    driver::WhenModal([] {
        PostMessage(TestForm->Handle(), WM_DROPFILES, 5, 0);
        PostMessage(nullptr, WM_DROPFILES, 6, 0);
        // The modal result is set from a later callback rather than at once, and the test expects
        // both posted messages to be seen before ShowModal returns.
        Toolkit().RunSoon([] { SecondForm->SetModalResult(mrOk); });
    });
    EXPECT_EQ(SecondForm->ShowModal(), mrOk);
    EXPECT_EQ(drops, (std::vector<WPARAM>{5, 6}));
}

}  // namespace
