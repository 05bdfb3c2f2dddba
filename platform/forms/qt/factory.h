#pragma once
// What the controls ask of the toolkit layer: their peers, the screen, the resources, the
// event loop. Declared without toolkit types, so that the controls stay free of them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/peer.h"
#include "forms/toolkit.h"
#include "forms/types.h"

namespace forms {
class TCustomForm;
class TPanel;
class TLabel;
class TButton;
class TBitBtn;
class TCheckBox;
class TEdit;
class TListView;
class TStatusBar;
class TMemo;
class TPopupMenu;
class TTreeView;
class TDriveComboBox;
class TCustomListBox;
struct TMsg;
}  // namespace forms

namespace forms::qt {

// The toolkit on Qt Widgets (forms/toolkit.h).
TToolkit& QtToolkit();
// Makes it the program's default toolkit, drawing the shell's icons.
void InstallAsDefault();

// The window system: started on first need, ended by ShutdownApplication.
void EnsureApplication();
// Lets the windows that DragAcceptFiles names take files dropped from the desktop.
void InstallFileDrops();
void ShutdownApplication();

// Handles what is pending and returns / waits for the next event first.
void ProcessEvents();
void WaitForEvents();
// Deletes the widgets of released peers. Only where no widget's event is being handled: the
// outermost loop, or a test between its steps.
void ReleaseDeadWidgets();
// Handles events until done() holds; checked after every event.
void WaitUntil(const std::function<bool()>& done);
// Puts a message in the queue: delivered by whatever loop runs, modal ones included.
void PostToQueue(const TMsg& msg);
// Runs action once the next loop, modal or not, takes events.
void RunSoon(std::function<void()> action);

// The screen's work area.
TRect ScreenRect();
// A text resource embedded in the program, by path (":/..."); nullopt when absent.
std::optional<std::string> ReadResource(std::string_view path);
TPoint CursorPos();

std::unique_ptr<TControlPeer> NewFormPeer(TCustomForm& form);
std::unique_ptr<TControlPeer> NewPanelPeer(TPanel& panel);
std::unique_ptr<TControlPeer> NewLabelPeer(TLabel& label);
std::unique_ptr<TControlPeer> NewButtonPeer(TButton& button);
std::unique_ptr<TControlPeer> NewBitBtnPeer(TBitBtn& button);
std::unique_ptr<TControlPeer> NewCheckBoxPeer(TCheckBox& checkBox);
std::unique_ptr<TControlPeer> NewEditPeer(TEdit& edit);
std::unique_ptr<TControlPeer> NewListViewPeer(TListView& view);
std::unique_ptr<TControlPeer> NewStatusBarPeer(TStatusBar& bar);
std::unique_ptr<TControlPeer> NewMemoPeer(TMemo& memo);
std::unique_ptr<TControlPeer> NewTreeViewPeer(TTreeView& tree);
std::unique_ptr<TControlPeer> NewDriveComboBoxPeer(TDriveComboBox& box);
std::unique_ptr<TControlPeer> NewListBoxPeer(TCustomListBox& box);

// Shows a popup menu at a screen point and waits until it closes.
void PopupMenu(TPopupMenu& menu, int x, int y);

}  // namespace forms::qt

namespace forms {
class TFont;
}

namespace forms::qt {
// The size a line of text takes in a font, with "&" access-key marks not counted.
TPoint TextExtent(const TFont& font, const std::string& text);
}  // namespace forms::qt

namespace forms {
struct TFileDialogInfo;
}

namespace forms::qt {
// Shows a file dialog; the host path of the file chosen, or nullopt for Cancel.
std::optional<std::string> RunFileDialog(const TFileDialogInfo& info);
}  // namespace forms::qt
