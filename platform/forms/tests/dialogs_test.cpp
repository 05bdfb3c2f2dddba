// Message boxes: captions, buttons and the keys that answer them; the application's posted
// messages and OnMessage hook inside their loop; the default error box.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "testform.h"
#include "testing/driver.h"

namespace {

using namespace forms;
using Captions = std::vector<AnsiString>;

// Each case clears the recorded boxes first, so the single box checked is the one this MessageDlg
// made. The shown buttons keep a fixed order whatever order the set names them in: Cancel/OK comes
// out OK, Cancel.
TEST(MessageDlg, ShowsItsTypesCaptionAndTheButtonsInOrder) {
    const struct {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* caption;
        Captions shown;
    } cases[] = {
        {mtInformation, {mbOK}, "Information", {"OK"}},
        {mtConfirmation, {mbYes, mbNo, mbCancel}, "Confirm", {"&Yes", "&No", "Cancel"}},
        {mtConfirmation, {mbCancel, mbOK}, "Confirm", {"OK", "Cancel"}},
        {mtWarning, {mbNo, mbYes}, "Warning", {"&Yes", "&No"}},
        {mtError, {mbOK}, "Error", {"OK"}},
    };
    for (const auto& c : cases) {
        driver::ClearBoxes();
        MessageDlg("Sorry. Can't find the file. a.txt!", c.type, c.buttons, 0);
        ASSERT_EQ(driver::Boxes().size(), 1u);
        const auto& box = driver::Boxes()[0];
        EXPECT_EQ(box.info.Caption, c.caption);
        EXPECT_EQ(box.info.Text, "Sorry. Can't find the file. a.txt!");
        EXPECT_EQ(box.buttons, c.shown);
    }
}

// ShowMessage takes the application's title as its caption instead of a type caption, and it
// offers OK alone.
TEST(MessageDlg, ShowMessageIsCaptionedWithTheTitle) {
    Application->SetTitle("launchbar");
    ShowMessage("ERROR!: C:\\x.exe not found!");
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Caption, "launchbar");
    EXPECT_EQ(driver::Boxes()[0].buttons, (Captions{"OK"}));
}

TEST(MessageDlg, AnAnswerIsReturnedAsTheButtonsResult) {
    // Queued answers are taken in order, one per box, so the first call gets mrYes and the second
    // gets mrNo.
    driver::AnswerNextBox(mrYes);
    driver::AnswerNextBox(mrNo);
    EXPECT_EQ(MessageDlg("Move?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
    EXPECT_EQ(MessageDlg("Move?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
}

// Presses a letter on the box, and closes a box that stays up.
void PressLetter(WORD key) {
    // Closing a box that the letter left up ends the modal loop, so MessageDlg returns and the
    // case fails on its result instead of hanging.
    driver::PressBoxKey(key);
    driver::ProcessEvents();
    if (driver::ModalBoxIsUp()) driver::CloseBox();
}

// The real box on the screen, answered with its keys, buttons and close box.
TEST(MessageDlg, EnterEscAndTheCloseBoxAnswerAsTheBoxsButtonsSay) {
    // Enter gives the first button's result. Esc and the close box give Cancel when the box has
    // it, No for Yes/No, and OK for a box with OK alone.
    driver::UseRealBoxes(true);
    const TMsgDlgButtons yesNoCancel{mbYes, mbNo, mbCancel};
    const TMsgDlgButtons yesNo{mbYes, mbNo};
    const TMsgDlgButtons okCancel{mbOK, mbCancel};
    const TMsgDlgButtons ok{mbOK};
    const struct {
        const char* name;
        TMsgDlgButtons buttons;
        std::function<void()> act;
        TModalResult expected;
    } cases[] = {
        {"Enter, Yes/No/Cancel", yesNoCancel, [] { driver::PressBoxKey(VK_RETURN); }, mrYes},
        {"Esc, Yes/No/Cancel", yesNoCancel, [] { driver::PressBoxKey(VK_ESCAPE); }, mrCancel},
        {"close box, Yes/No/Cancel", yesNoCancel, [] { driver::CloseBox(); }, mrCancel},
        {"Enter, Yes/No", yesNo, [] { driver::PressBoxKey(VK_RETURN); }, mrYes},
        {"Esc, Yes/No", yesNo, [] { driver::PressBoxKey(VK_ESCAPE); }, mrNo},
        {"close box, Yes/No", yesNo, [] { driver::CloseBox(); }, mrNo},
        {"Enter, OK/Cancel", okCancel, [] { driver::PressBoxKey(VK_RETURN); }, mrOk},
        {"Esc, OK/Cancel", okCancel, [] { driver::PressBoxKey(VK_ESCAPE); }, mrCancel},
        {"Esc, OK", ok, [] { driver::PressBoxKey(VK_ESCAPE); }, mrOk},
        {"No button", yesNoCancel, [] { driver::PressBoxButton("&No"); }, mrNo},
        {"Y, Yes/No", yesNo, [] { PressLetter('Y'); }, mrYes},
        {"N, Yes/No", yesNo, [] { PressLetter('N'); }, mrNo},
        {"N, Yes/No/Cancel", yesNoCancel, [] { PressLetter('N'); }, mrNo},
    };
    for (const auto& c : cases) {
        // WhenModal runs the act once the box is up and modal, and SCOPED_TRACE names the case in
        // any failure.
        SCOPED_TRACE(c.name);
        driver::WhenModal(c.act);
        EXPECT_EQ(MessageDlg("Save anyway?", mtConfirmation, c.buttons, 0), c.expected);
    }
}

TEST(MessageDlg, AButtonWithoutAResultLeavesTheBoxUp) {
    driver::UseRealBoxes(true);
    driver::WhenModal([] {
        // Help carries no modal result, so pressing it leaves the box up; the guard presses OK
        // only on a box that is still up, and that box then returns mrOk.
        driver::PressBoxButton("&Help");
        driver::ProcessEvents();
        EXPECT_TRUE(driver::ModalBoxIsUp());
        if (driver::ModalBoxIsUp()) driver::PressBoxButton("OK");
    });
    EXPECT_EQ(MessageDlg("Save anyway?", mtConfirmation, {mbOK, mbCancel, mbHelp}, 0), mrOk);
}

// A letter that underlines no button, or more than one, presses nothing.
TEST(MessageDlg, ALetterOfNoSingleButtonLeavesTheBoxUp) {
    driver::UseRealBoxes(true);
    const struct {
        const char* name;
        TMsgDlgButtons buttons;
        WORD key;
        TModalResult closing;
    } cases[] = {
        {"Y, OK/Cancel", {mbOK, mbCancel}, 'Y', mrOk},
        {"X, Yes/No", {mbYes, mbNo}, 'X', mrYes},
        {"A, All and Yes to All", {mbYes, mbAll, mbYesToAll}, 'A', mrYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver::WhenModal([&] {
            driver::PressBoxKey(c.key);
            driver::ProcessEvents();
            EXPECT_TRUE(driver::ModalBoxIsUp());
            if (driver::ModalBoxIsUp()) driver::PressBoxKey(VK_RETURN);
        });
        EXPECT_EQ(MessageDlg("Save anyway?", mtConfirmation, c.buttons, 0), c.closing);
    }
}

TEST(MessageDlg, PostedMessagesAndTheHookRunWhileABoxIsUp) {
    std::vector<UINT> seen;
    // handled comes in false for every message. Only WM_DROPFILES is marked handled, and the hook
    // still sees WM_USER, so both appear in the order they were posted.
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
        EXPECT_FALSE(handled);
        seen.push_back(msg.message);
        handled = msg.message == WM_DROPFILES;
    };
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    driver::StartApplication();
    driver::UseRealBoxes(true);
    // Both messages are posted and dispatched inside the box's modal loop, which must keep the box
    // up until Enter answers it.
    driver::WhenModal([&] {
        PostMessage(form->Handle(), WM_DROPFILES, 7, 0);
        PostMessage(form->Handle(), WM_USER, 0, 0);
        driver::ProcessEvents();
        EXPECT_TRUE(driver::ModalBoxIsUp());
        driver::PressBoxKey(VK_RETURN);
    });
    ShowMessage("Hello");
    EXPECT_EQ(seen, (std::vector<UINT>{WM_DROPFILES, WM_USER}));
}

class TMessageForm : public TTestForm {
  public:
    using TTestForm::TTestForm;
    std::vector<TMessage> received;
    // Every message from WM_USER up is recorded and answered with 42 instead of reaching the base
    // handler; a WParam of 13 throws after it has been recorded and its result set.
    void WndProc(TMessage& message) override {
        if (message.Msg >= WM_USER) {
            received.push_back(message);
            message.Result = 42;
            if (message.WParam == 13) throw rtl::EFOpenError("Cannot open file C:\\a.txt");
            return;
        }
        TTestForm::WndProc(message);
    }
};

TEST(Messages, SentAndPostedMessagesReachTheControlsHandler) {
    TMessageForm* form = nullptr;
    Application->CreateForm(form);
    // A sent message is handled at once, and its Result comes back from SendMessageA; a posted one
    // waits in the queue until events are processed.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_USER + 1, 5, 6), 42);
    ASSERT_EQ(form->received.size(), 1u);
    EXPECT_EQ(form->received[0].WParam, 5u);
    EXPECT_TRUE(PostMessage(form->Handle(), WM_USER + 2, 0, 0));
    EXPECT_EQ(form->received.size(), 1u);
    driver::ProcessEvents();
    EXPECT_EQ(form->received.size(), 2u);
    // A handle that names no control.
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
}

TEST(Messages, AnExceptionInAHandlerReachesTheErrorBoxAndTheProgramGoesOn) {
    Application->SetTitle("macroeditor");
    TMessageForm* form = nullptr;
    Application->CreateForm(form);
    driver::StartApplication();
    // The exception leaves the posted message's handler and is caught by the application, which
    // shows it in an error box captioned with the title and adds a stop to its text.
    PostMessage(form->Handle(), WM_USER, 13, 0);
    driver::ProcessEvents();
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Text, "Cannot open file C:\\a.txt.");
    EXPECT_EQ(driver::Boxes()[0].info.Caption, "macroeditor");
    EXPECT_EQ(driver::Boxes()[0].info.Type, mtError);
    // An exception out of a click handler, through real input.
    form->OkButton->OnClick = [](TObject*) { throw rtl::Exception("Text exceeds memo capacity"); };
    driver::Click(*form->OkButton);
    ASSERT_EQ(driver::Boxes().size(), 2u);
    EXPECT_EQ(driver::Boxes()[1].info.Text, "Text exceeds memo capacity.");
    // The stop is added whatever the message ends in.
    form->OkButton->OnClick = [](TObject*) { throw rtl::Exception("Disk full."); };
    driver::Click(*form->OkButton);
    ASSERT_EQ(driver::Boxes().size(), 3u);
    EXPECT_EQ(driver::Boxes()[2].info.Text, "Disk full..");
    // After three exceptions, the application has still not been told to end.
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace
