// The peer of a memo: a view of its own (MemoView) that holds the memo's bytes once the memo
// has its window, lays them out, paints what is in sight, moves the caret and the selection,
// and answers the memo's byte and line questions. What keys do to the text, the memo decides.

#include <QMenu>
#include <QPointer>
#include <utility>
#include <vector>

#include "forms/memo.h"
#include "forms/qt/factory.h"
#include "forms/qt/memoview.h"
#include "forms/qt/peerbase.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

class MemoPeer : public TQtPeer, public TMemoWindow {
  public:
    explicit MemoPeer(TMemo& memo) : TQtPeer(memo, new MemoView()), memo_(memo) {
        WatchInput(View().viewport());
        // The control's text until now: the window holds it from here on.
        View().SetText(memo.TWinControl::GetText());
        // Text from an input method is typed as the keyboard's is, through the key events.
        View().onCommit = [this](const std::string& text) { Input().KeyDown(memo_, 0, {}, text); };
        View().onContextMenu = [this](QPoint at) { ShowEditMenu(at); };
        Initialize();
    }

    AnsiString Text() const override { return View().Text(); }
    void SetText(std::string_view text) override { View().SetText(text); }
    int Length() const override { return View().Length(); }
    AnsiString Slice(int start, int end) const override { return View().Slice(start, end); }
    int LineCount() const override { return View().LineCount(); }
    int LineFromChar(int index) const override { return View().LineFromByte(index); }
    int LineIndex(int line) const override { return View().LineIndex(line); }
    AnsiString Line(int line) const override { return View().Line(line); }
    void GetSelection(int& start, int& end) const override {
        start = std::min(View().Anchor(), View().CaretByte());
        end = std::max(View().Anchor(), View().CaretByte());
    }
    int Caret() const override { return View().CaretByte(); }
    void SetSelection(int start, int end) override { View().Select(start, end); }
    void ReplaceSelection(std::string_view text) override {
        int start = 0, end = 0;
        GetSelection(start, end);
        View().Replace(start, end, text);
    }
    bool EndsOnEmptyLine() const override { return View().LastParagraphEmpty(); }
    void Append(std::string_view text) override { View().Append(text); }

  protected:
    MemoView& View() const { return *static_cast<MemoView*>(Widget()); }

    // The text area paints with the base colour, not the widget's background.
    void ApplyColor() override {
        TQtPeer::ApplyColor();
        QPalette palette = View().palette();
        palette.setColor(QPalette::Base, palette.color(View().backgroundRole()));
        View().setPalette(palette);
    }

    void ApplyState() override {
        MemoView& view = View();
        view.SetWraps(memo_.WrapsLines(kPeerKey));
        const TScrollStyle bars = memo_.ScrollBars();
        const bool vertical = bars == ssVertical || bars == ssBoth;
        const bool horizontal = bars == ssHorizontal || bars == ssBoth;
        view.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    }

  private:
    // The edit menu of the system's edit control; the memo runs the command chosen.
    void ShowEditMenu(QPoint at) {
        static constexpr struct {
            const char* caption;
            TMemoCommand command;
        } kItems[] = {{"&Undo", TMemoCommand::Undo},
                      {nullptr, {}},
                      {"Cu&t", TMemoCommand::Cut},
                      {"&Copy", TMemoCommand::Copy},
                      {"&Paste", TMemoCommand::Paste},
                      {"&Delete", TMemoCommand::Delete},
                      {nullptr, {}},
                      {"Select &All", TMemoCommand::SelectAll}};
        QMenu menu;
        std::vector<std::pair<QAction*, TMemoCommand>> actions;
        for (const auto& item : kItems) {
            if (item.caption == nullptr) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(QString::fromUtf8(item.caption));
            action->setEnabled(memo_.CommandEnabled(kPeerKey, item.command));
            actions.emplace_back(action, item.command);
        }
        QPointer<QObject> alive(this);
        TLibraryAccess::ModalLoopStarted();
        QAction* chosen = menu.exec(at);
        if (!alive || chosen == nullptr) return;
        for (const auto& entry : actions) {
            if (entry.first == chosen) SafeCall([&] { memo_.RunCommand(kPeerKey, entry.second); });
        }
    }

    TMemo& memo_;
};

}  // namespace

std::unique_ptr<TControlPeer> NewMemoPeer(TMemo& memo) {
    return std::make_unique<MemoPeer>(memo);
}

}  // namespace forms::qt
