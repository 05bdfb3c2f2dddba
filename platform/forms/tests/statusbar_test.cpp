// What the status bar's panels show.

#include <gtest/gtest.h>

#include <QLabel>

#include "forms/application.h"
#include "forms/qt/peerbase.h"
#include "listform.h"
#include "testing/driver.h"

namespace {

using namespace forms;

TListForm* ListForm = nullptr;

// The panels' labels as the user sees them, left to right: text and width.
std::vector<std::pair<std::string, int>> ShownPanels(TStatusBar& bar) {
    driver::ProcessEvents();
    QWidget* widget = dynamic_cast<qt::TQtPeer&>(*bar.Peer()).Widget();
    std::vector<std::pair<int, std::pair<std::string, int>>> byLeft;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        byLeft.push_back({label->x(), {label->text().toStdString(), label->width()}});
    }
    std::sort(byLeft.begin(), byLeft.end());
    std::vector<std::pair<std::string, int>> panels;
    for (const auto& entry : byLeft) panels.push_back(entry.second);
    return panels;
}

TEST(StatusBar, PanelsShowTheirTextsSideBySide) {
    Application->CreateForm(ListForm);
    driver::StartApplication();
    TStatusBar& bar = *ListForm->StatusBar1;
    bar.Panels()->Items(0)->SetText("12 files [3 subdirectories]");
    bar.Panels()->Items(1)->SetText("readme.txt");
    const auto panels = ShownPanels(bar);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].first, "12 files [3 subdirectories]");
    EXPECT_EQ(panels[1].first, "readme.txt");
    EXPECT_LE(panels[0].second, 200);
    EXPECT_GT(panels[0].second, 150);

    bar.Panels()->Items(1)->SetText("");
    EXPECT_EQ(ShownPanels(bar)[1].first, "");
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
    EXPECT_EQ(ShownPanels(bar)[0].first, "Ready");
    bar.SetSimplePanel(false);
    EXPECT_EQ(ShownPanels(bar)[0].first, "counts");
}

}  // namespace
