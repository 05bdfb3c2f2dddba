// The window as a whole: the system icons of the file list, the minimum width, and the bar
// between tree and list that the user drags to share the width.
#include "BrowserCore.h"

namespace BrowserCore {

using namespace forms;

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
