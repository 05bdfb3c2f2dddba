// The window as a whole: the system icons of the file list, the minimum width, and the bar
// between tree and list that the user drags to share the width.
#include "BrowserCore.h"

namespace BrowserCore {

using namespace forms;

const TFormMembers<TBrowserForm>& TBrowserForm::Members() {
    static const TFormMembers<TBrowserForm> members(
        {{"StatusBar1", &TBrowserForm::StatusBar1},
         {"ImageList1", &TBrowserForm::ImageList1},
         {"HeaderPanel", &TBrowserForm::HeaderPanel},
         {"DriveComboBox1", &TBrowserForm::DriveComboBox1},
         {"PopupMenu1", &TBrowserForm::PopupMenu1},
         {"Delete", &TBrowserForm::Delete},
         {"Rename", &TBrowserForm::Rename},
         {"MainPanel", &TBrowserForm::MainPanel},
         {"ListView1", &TBrowserForm::ListView1},
         {"TreeView1", &TBrowserForm::TreeView1},
         {"SplitterPanel", &TBrowserForm::SplitterPanel}},
        {{"TreeView1Expanding", &TBrowserForm::TreeView1Expanding},
         {"TreeView1Click", &TBrowserForm::TreeView1Click},
         {"ListView1Click", &TBrowserForm::ListView1Click},
         {"ListView1DblClick", &TBrowserForm::ListView1DblClick},
         {"SplitterPanelMouseDown", &TBrowserForm::SplitterPanelMouseDown},
         {"FormResize", &TBrowserForm::FormResize},
         {"DriveComboBox1Change", &TBrowserForm::DriveComboBox1Change},
         {"RenameClick", &TBrowserForm::RenameClick},
         {"ListView1Edited", &TBrowserForm::ListView1Edited},
         {"ListView1Change", &TBrowserForm::ListView1Change}});
    return members;
}

void TBrowserForm::AttachSystemIcons() {
    shell::SHFILEINFOA info{};
    const auto systemList = shell::SHGetFileInfoA(
        "", 0, &info, sizeof info, shell::SHGFI_SYSICONINDEX | shell::SHGFI_SMALLICON);
    SendMessageA(ListView1->Handle(), LVM_SETIMAGELIST, LVSIL_SMALL,
                 static_cast<LPARAM>(systemList));
}

void TBrowserForm::FormResize(TObject* /*Sender*/) {
    if (Width() < 200) {
        SetWidth(200);
        TreeView1->SetWidth(100);
    }
}

void TBrowserForm::SplitterPanelMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                          TShiftState /*Shift*/, int /*X*/, int Y) {
    ListView1->SetAlign(alNone);
    SplitterPanel->SetAlign(alNone);
    // Reaching one client height above and below the pointer, the bar covers the pane however
    // far the pointer moves up or down during the drag.
    SplitterPanel->SetTop(Y - ClientHeight());
    SplitterPanel->SetHeight(2 * ClientHeight());
    Update();
    ReleaseCapture();
    SendMessageA(SplitterPanel->Handle(), WM_SYSCOMMAND, 0xF012, 0);

    const int w = ClientWidth();
    if (SplitterPanel->Left() <= 100)
        SplitterPanel->SetLeft(100);
    else if (w - (SplitterPanel->Left() + SplitterPanel->Width()) <= 100)
        SplitterPanel->SetLeft(w - (SplitterPanel->Width() + 100));
    TreeView1->SetWidth(SplitterPanel->Left());
    SplitterPanel->SetAlign(alLeft);
    ListView1->SetAlign(alClient);
}

}  // namespace BrowserCore
