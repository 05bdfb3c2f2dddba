/*
 * Keeps a top-level Qt window in step with a form. The Apply methods copy the form's caption,
 * border style, menu, bounds, visibility and tab order onto the window, its menu bar, its client
 * widget and its horizontal scroll bar. The event filter sends the window's close, resize and
 * activation events back to the form through SafeCall. ApplyState sets the window flags and then
 * calls ApplyMenu before ApplyBounds, so the bar exists before geometry is given to it. The
 * applying_ flag is raised while ApplyBounds moves widgets, so the resize and scroll events it
 * causes are not fed back to the form.
 */
#include "forms/qt/formpeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/menus.h"
#include "forms/qt/factory.h"
#include "forms/qt/menubuilder.h"
#include "forms/qt/picture.h"
#include "forms/qt/qttoolkit.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

// The system's menu font: 8 points at 96 pixels per inch.
constexpr int kMenuFontPixels = 11;

// Brings a window to the front; the offscreen platform has no stacking to change, but the
// program's own order for hit tests changes all the same.
void RaiseWindow(QWidget& window) {
    // Computed once, on the first call, because the platform plugin is chosen when the application
    // starts.
    static const bool stacking = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (stacking) window.raise();
    window.activateWindow();
    WindowRaised(window);
}

}  // namespace

// The top-level widget has no parent, and the client area and scroll bar are its children, so they
// are destroyed with it.
TFormPeer::TFormPeer(TCustomForm& form)
    : TQtPeer(form, new QWidget(nullptr)),
      form_(form),
      client_(new QWidget(Widget())),
      hscroll_(new QScrollBar(Qt::Horizontal, Widget())) {
    client_->setObjectName("client");
    WatchInput(client_);
    // The scroll bar stays hidden until ApplyBounds finds the form's bar visible.
    hscroll_->hide();
    // Only values the user sets reach the form's scroll bar. Values that ApplyBounds writes are
    // skipped through applying_, so the form's position is not written back to itself.
    QObject::connect(hscroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (applying_) return;
        SafeCall([&] { form_.HorzScrollBar().SetPosition(value); });
    });
    Initialize();
}

TFormPeer::~TFormPeer() {
    // The menu still holds a callback that captures this peer. Clearing it stops a later menu
    // change from rebuilding a bar on a destroyed peer.
    if (shownMenu_ != nullptr) shownMenu_->WatchChanges(kPeerKey, nullptr);
}

// Gives the window size the form implies: the client width by the client height, plus the bar's
// height when a bar exists and the form has a menu, plus the scroll bar's height when it is
// visible. For example, a 300×200 client with both gives 300 × (kMenuBar + 200 + kScrollBar).
QSize TFormPeer::ExpectedSize() const {
    const TRect client = form_.ClientRect();
    const int menu = menuBar_ != nullptr && form_.Menu() != nullptr ? metrics::kMenuBar : 0;
    const int bar = form_.HorzScrollBar().IsScrollBarVisible() ? metrics::kScrollBar : 0;
    return {client.Width(), menu + client.Height() + bar};
}

void TFormPeer::ApplyBounds() {
    applying_ = true;
    const TRect client = form_.ClientRect();
    // Counts the menu height whenever the form has a menu. ApplyState has already run ApplyMenu,
    // so the bar exists by this point.
    const int menu = form_.Menu() != nullptr ? metrics::kMenuBar : 0;
    const TPoint origin = form_.ClientOrigin();
    const QSize size = ExpectedSize();
    // The window starts one menu-bar height above ClientOrigin, so the client area itself lands on
    // that origin.
    Widget()->setGeometry(origin.x, origin.y - menu, size.width(), size.height());
    if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, client.Width(), menu);
    client_->setGeometry(0, menu, client.Width(), client.Height());
    const TControlScrollBar& bar = form_.HorzScrollBar();
    if (bar.IsScrollBarVisible()) {
        hscroll_->setGeometry(0, menu + client.Height(), client.Width(), metrics::kScrollBar);
        // The range covers only the content past one page. A Range of 500 with a 300-wide client
        // gives 0..200, and a range narrower than the client gives 0.
        hscroll_->setRange(0, std::max(0, bar.Range() - client.Width()));
        hscroll_->setSingleStep(bar.Increment());
        hscroll_->setPageStep(client.Width());
        hscroll_->setValue(bar.Position());
        hscroll_->show();
    } else {
        hscroll_->hide();
    }
    applying_ = false;
}

void TFormPeer::ApplyVisible() {
    if (form_.Visible()) {
        // Qt applies a window's modality only when the window is shown, so modality and tab order
        // are set before show().
        ApplyTabOrder();
        Widget()->setWindowModality(form_.Modal() ? Qt::ApplicationModal : Qt::NonModal);
        Widget()->show();
        RaiseWindow(*Widget());
        TWinControl* active = form_.ActiveControl();
        // Focus moves only to an active control that has a peer and can take focus.
        if (active != nullptr && active->Peer(kPeerKey) != nullptr && active->CanFocus())
            active->Peer(kPeerKey)->SetFocus();
    } else {
        Widget()->hide();
    }
}

void TFormPeer::ApplyText() {
    Widget()->setWindowTitle(ToQt(form_.Caption()));
}

void TFormPeer::ApplyState() {
    // CustomizeWindowHint switches off the default decorations, so only the buttons added below
    // appear.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    const TBorderIcons icons = form_.BorderIcons();
    const TFormBorderStyle style = form_.BorderStyle();
    // bsNone replaces every flag, which leaves a frameless window with no buttons.
    if (style == bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    else if (style == bsToolWindow || style == bsSizeToolWin)
        flags |= Qt::Tool;
    // Buttons come only with the system menu. Minimize is added for every framed style except
    // bsDialog, and maximize only for the sizeable styles.
    if (style != bsNone && (icons & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style != bsDialog && (icons & biMinimize) != 0) flags |= Qt::WindowMinimizeButtonHint;
        if ((style == bsSizeable || style == bsSizeToolWin) && (icons & biMaximize) != 0) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    // setWindowFlags hides a visible window, so the window is shown again afterwards. The call is
    // made only when the flags differ, to avoid a needless hide and show.
    if (Widget()->windowFlags() != flags) {
        const bool visible = Widget()->isVisible();
        Widget()->setWindowFlags(flags);
        if (visible) Widget()->show();
    }
    // Modality is changed here only on a hidden window. ApplyVisible sets it again before showing.
    if (!Widget()->isVisible()) {
        Widget()->setWindowModality(form_.Modal() ? Qt::ApplicationModal : Qt::NonModal);
    }
    Widget()->setWindowIcon(ToQIcon(form_.Icon()));
    ApplyMenu();
    ApplyBounds();
}

void TFormPeer::ApplyMenu() {
    TMainMenu* menu = form_.Menu();
    // The bar shown follows its menu's changes by itself (WatchChanges below): it is built
    // again only for another menu, not each time the form's state changes.
    if (menu == shownMenu_ && (menu == nullptr) == (menuBar_ == nullptr)) return;
    // Drops the previous menu's watch, so that menu's changes no longer rebuild this bar.
    if (menu != shownMenu_ && shownMenu_ != nullptr) shownMenu_->WatchChanges(kPeerKey, nullptr);
    shownMenu_ = menu;
    if (menu == nullptr) {
        delete menuBar_;
        menuBar_ = nullptr;
        return;
    }
    if (menuBar_ == nullptr) {
        menuBar_ = new QMenuBar(Widget());
        // Keeps the bar inside the window, where ApplyBounds places it, instead of in a
        // platform-wide menu bar.
        menuBar_->setNativeMenuBar(false);
        // The bar has the system's menu font whatever the form's font, as on the original
        // system, so that its items fit its height; a bigger form font would hide them.
        QFont menuFont = QApplication::font(menuBar_);
        menuFont.setPixelSize(kMenuFontPixels);
        menuBar_->setFont(menuFont);
        menuBar_->show();
    }
    BuildMenuBar(*menuBar_, *menu->Items());
    // The callback reads shownMenu_ when it runs. It is unregistered when the menu is replaced and
    // in the destructor.
    menu->WatchChanges(kPeerKey, [this] {
        if (menuBar_ != nullptr && shownMenu_ != nullptr)
            BuildMenuBar(*menuBar_, *shownMenu_->Items());
    });
}

void TFormPeer::ApplyZOrder() {
    // A hidden form is not raised.
    if (!form_.Visible()) return;
    RaiseWindow(*Widget());
}

void TFormPeer::ApplyTabOrder() {
    // The toolkit's focus chain follows TabOrder, parent by parent.
    std::vector<QWidget*> chain;
    // Walks depth first: each child joins the chain before its own children, and siblings are
    // ordered by TabOrder. stable_sort keeps siblings with equal TabOrder in control order. A
    // child left out of the chain still has its children walked.
    std::function<void(TWinControl&)> walk = [&](TWinControl& parent) {
        std::vector<TWinControl*> children;
        for (int i = 0; i < parent.ControlCount(); ++i) {
            if (auto* w = dynamic_cast<TWinControl*>(parent.Controls(i))) children.push_back(w);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const TWinControl* a, const TWinControl* b) {
                             return a->TabOrder() < b->TabOrder();
                         });
        for (TWinControl* child : children) {
            auto* peer = dynamic_cast<TQtPeer*>(child->Peer(kPeerKey));
            if (peer != nullptr && peer->Widget() != nullptr && child->TabStop() &&
                peer->Widget()->focusPolicy() != Qt::NoFocus) {
                chain.push_back(peer->Widget());
            }
            walk(*child);
        }
    };
    walk(form_);
    // Links each adjacent pair, so n widgets take n-1 calls, and fewer than two take none.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool TFormPeer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Widget()) {
        switch (event->type()) {
            case QEvent::Close:
                // The close box: the form decides, and the toolkit does not close anything.
                event->ignore();
                SafeCall([this] { form_.Close(); });
                return true;
            case QEvent::Resize: {
                // Resizes caused by ApplyBounds, and sizes that already match the form, are not
                // sent back.
                if (applying_) break;
                const QSize size = static_cast<QResizeEvent*>(event)->size();
                if (size == ExpectedSize()) break;
                // The user has resized the window.
                const QSize expected = ExpectedSize();
                // The window's change in size is added to the form's outer size. A form 320 wide,
                // expecting 300, resized to 350 becomes 320 + 350 - 300 = 370.
                const int width = form_.Width() + size.width() - expected.width();
                const int height = form_.Height() + size.height() - expected.height();
                SafeCall([&] { form_.SetBounds(form_.Left(), form_.Top(), width, height); });
                break;
            }
            case QEvent::ActivationChange:
                // Only gaining activation, on a visible form, makes the form active. Losing
                // activation does nothing here.
                if (Widget()->isActiveWindow() && form_.Visible()) {
                    WindowRaised(*Widget());
                    SafeCall([this] { TLibraryAccess::SetActiveForm(&form_, true); });
                }
                break;
            default:
                break;
        }
    }
    // Every event except Close also reaches the base filter.
    return TQtPeer::eventFilter(watched, event);
}

std::unique_ptr<TControlPeer> NewFormPeer(TCustomForm& form) {
    // The application object must exist before any widget is created.
    EnsureApplication();
    return std::make_unique<TFormPeer>(form);
}

}  // namespace forms::qt
