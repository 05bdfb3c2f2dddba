// The standard controls as the user works them: check box, buttons with pictures, labels.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/button.h"
#include "testform.h"
#include "testing/driver.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// The application is started before the log is cleared, so whatever showing the form logs is
// dropped and each test sees only the events it causes.
struct Controls : ::testing::Test {
    TTestForm* form = nullptr;
    Controls() {
        Application->CreateForm(form);
        driver::StartApplication();
        form->log.clear();
    }
};

TEST_F(Controls, ACheckBoxRaisesOnClickWhenTheUserOrCodeChangesIt) {
    driver::Click(*form->Check);
    EXPECT_TRUE(form->Check->Checked());
    form->Check->SetChecked(false);
    // A second SetChecked(false) on a box that is already cleared changes nothing, so the log
    // holds only the two real changes.
    form->Check->SetChecked(false);
    EXPECT_EQ(form->log, (Log{"checked", "cleared"}));
    driver::PressKey(VK_SPACE);  // the focus stays on the box after the click
    EXPECT_TRUE(form->Check->Checked());
}

TEST_F(Controls, ALabelTakesTheSizeOfItsTextWithoutTheAccessKeyMark) {
    const int width = form->Title->Width();
    EXPECT_GT(width, 0);
    EXPECT_EQ(driver::ShownText(*form->Title), "Name");
    form->Title->SetCaption("Macro Key CTRL-ALT-A");
    EXPECT_GT(form->Title->Width(), width);
    // With AutoSize off, the width stays where the long caption left it, so a one-letter caption
    // still measures wider than the first width.
    form->Title->SetAutoSize(false);
    form->Title->SetCaption("x");
    EXPECT_GT(form->Title->Width(), width);
}

TEST_F(Controls, ABitBtnMadeAtRunTimeShowsItsGlyphAndClicks) {
    std::vector<HICON> destroyed;
    const TIconHandler shellIcons = IconHandler();
    // The test's handler fills handle 1 with one colour and every other handle with another, and
    // it records each handle it is asked to destroy.
    SetIconHandler({[](HICON icon, int w, int h, std::vector<std::uint32_t>& pixels) {
                        pixels.assign(
                            static_cast<std::size_t>(w * h),
                            icon == reinterpret_cast<HICON>(1) ? 0xFFFF0000u : 0xFF00FF00u);
                        return true;
                    },
                    [&](HICON icon) { destroyed.push_back(icon); }});
    form->Icon().SetHandle(reinterpret_cast<HICON>(1));
    // Setting a new handle destroys the one held before, so handle 1 goes through the handler
    // exactly once.
    form->Icon().SetHandle(reinterpret_cast<HICON>(2));
    EXPECT_EQ(destroyed, (std::vector<HICON>{reinterpret_cast<HICON>(1)}));

    auto* button = new TBitBtn(form);
    button->Glyph().SetWidth(32);
    button->Glyph().SetHeight(32);
    // The glyph is drawn from handle 2, so its last pixel at 31,31 must carry that handle's fill,
    // which is checked below.
    button->Glyph().Canvas().Draw(0, 0, form->Icon());
    button->SetWidth(100);
    button->SetLayout(blGlyphTop);
    button->Font().SetName("Arial");
    button->Font().SetSize(8);
    button->SetCaption("notes.txt");
    button->SetAlign(alLeft);
    button->SetParent(form);
    int clicks = 0;
    button->OnClick = [&](TObject* sender) { clicks += sender == button; };
    EXPECT_EQ(button->Glyph().Canvas().Pixel(31, 31), clLime);
    // A size in points gives a negative Height, the character height in pixels: 8 points come out
    // as 11 pixels here.
    EXPECT_EQ(button->Font().Height(), -11);
    // Aligned left, the button takes the client height that is left under Header.
    EXPECT_EQ(button->Height(), form->ClientHeight() - form->Header->Height());
    driver::Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver::ShownText(*button), "notes.txt");
    // Off the form, its window goes; the object stays with its owner.
    button->SetParent(nullptr);
    EXPECT_FALSE(driver::IsShown(*button));
    EXPECT_EQ(button->Owner(), form);
    form->Icon().SetHandle(nullptr);  // its handle is not the shell's
    SetIconHandler(shellIcons);
}

TEST_F(Controls, ABitBtnKindGivesTheStandardCaptionAndResult) {
    // Neither button has an owner and both live on the stack; the kind alone sets the caption, the
    // result and Default or Cancel.
    TBitBtn ok(nullptr);
    ok.SetKind(bkOK);
    EXPECT_EQ(ok.Caption(), "OK");
    EXPECT_EQ(ok.ModalResult(), mrOk);
    EXPECT_TRUE(ok.Default());
    TBitBtn cancel(nullptr);
    cancel.SetKind(bkCancel);
    EXPECT_EQ(cancel.ModalResult(), mrCancel);
    EXPECT_TRUE(cancel.Cancel());
}

}  // namespace
