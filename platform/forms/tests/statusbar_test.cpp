// What the status bar's panels show.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "listform.h"
#include "testing/driver.h"

namespace {

using namespace forms;

// Each test passes this null pointer to Application->CreateForm and then dereferences it, so the
// call must leave it pointing at the new form.
TListForm* ListForm = nullptr;

using driver::ShownPanels;

TEST(StatusBar, PanelsShowTheirTextsSideBySide) {
    Application->CreateForm(ListForm);
    driver::StartApplication();
    TStatusBar& bar = *ListForm->StatusBar1;
    bar.Panels()->Items(0)->SetText("12 files [3 subdirectories]");
    bar.Panels()->Items(1)->SetText("readme.txt");
    const auto panels = ShownPanels(bar);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].text, "12 files [3 subdirectories]");
    EXPECT_EQ(panels[1].text, "readme.txt");
    // The first panel's width is bounded rather than fixed: it must be more than 150 and at most
    // 200.
    EXPECT_LE(panels[0].width, 200);
    EXPECT_GT(panels[0].width, 150);

    // An emptied panel is still listed as shown, with empty text, so index 1 stays valid on the
    // next line.
    bar.Panels()->Items(1)->SetText("");
    EXPECT_EQ(ShownPanels(bar)[1].text, "");
    EXPECT_TRUE(driver::IsShown(bar));
    EXPECT_EQ(bar.Width(), ListForm->ClientWidth());
}

TEST(StatusBar, ASimplePanelShowsItsTextAlone) {
    Application->CreateForm(ListForm);
    driver::StartApplication();
    TStatusBar& bar = *ListForm->StatusBar1;
    bar.Panels()->Items(0)->SetText("counts");
    bar.SetSimpleText("Ready");
    bar.SetSimplePanel(true);
    ASSERT_EQ(ShownPanels(bar).size(), 1u);
    EXPECT_EQ(ShownPanels(bar)[0].text, "Ready");
    // Panel 0's own text was kept while simple mode was on, and it shows again once simple mode is
    // switched off.
    bar.SetSimplePanel(false);
    EXPECT_EQ(ShownPanels(bar)[0].text, "counts");
}

}  // namespace
