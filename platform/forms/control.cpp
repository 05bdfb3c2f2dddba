/*
 * Implements the base control: place, alignment, visibility, font and colour inheritance, z-order
 * and the default event hooks. Reads of the place go through Placed, which first lets parents lay
 * out their waiting aligned children. Setters clamp and store the value, tell the peer through
 * PeerChanged and ask the parent to realign. The peer exists only while the parent has its window:
 * UpdatePeer makes it and DestroyPeer drops it.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/input.h"
#include "forms/menus.h"
#include "forms/wincontrol.h"
#include "rtl/exceptions.h"

namespace forms {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // A font change made by code, rather than by ParentFontChanged, turns ParentFont off. A
    // windowed control then passes the change on to its children, which copy the font only while
    // they keep ParentFont.
    font_.OnChange = [this] {
        if (!settingFont_) parentFont_ = false;
        PeerChanged(TPeerChange::Font);
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentFontChanged();
        }
    };
}

TControl::~TControl() {
    // A windowed control has released its window and children in its own destructor.
    peer_.reset();
    Input().ControlGone(this);
    // Leaving the parent's list is the last step, so the parent never holds this control once its
    // destructor ends.
    if (parent_ != nullptr) parent_->RemoveControl(this);
    parent_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw rtl::EInvalidOperation("A control cannot have itself as its parent");
    if (parent_ != nullptr) {
        Placed();  // it leaves from where it stands
        TWinControl* old = parent_;
        // The form forgets a focus that leaves with the control, so that it never hands the
        // focus back to a control that is no longer on it.
        if (TCustomForm* form = ParentForm()) {
            // Walks from the active control up through its parents. If this control is the active
            // control or one of its ancestors, the focus is cleared.
            for (TControl* c = form->ActiveControl(); c != nullptr; c = c->parent_) {
                if (c == this) {
                    form->SetActiveControl(nullptr);
                    break;
                }
            }
        }
        // The peer is dropped before the control leaves the old parent's list.
        DestroyPeer();
        old->RemoveControl(this);
        parent_ = nullptr;
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(this);
        if (align_ != alNone) {
            // An aligned control takes its place in the parent's content, scrolled or not, so
            // that controls added while it is scrolled line up as they would unscrolled.
            const TPoint scrolled = parent_->ScrollOffset();
            // For example, a parent scrolled by (0, 40) turns a top of 100 into 60. The 64-bit
            // subtraction keeps extreme values from overflowing before ClampCoordinate.
            left_ = ClampCoordinate(std::int64_t{left_} - scrolled.x);
            top_ = ClampCoordinate(std::int64_t{top_} - scrolled.y);
        }
        // The steps run in order: the control inherits the parent's font, gets a peer if the
        // parent's window exists, and then the parent aligns it.
        ParentFontChanged();
        UpdatePeer();
        parent_->AlignFor(this, true);
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    auto* win = dynamic_cast<TWinControl*>(parent);
    if (win == nullptr) {
        // A parent in a resource that is not windowed throws EReadError naming both components.
        throw rtl::EReadError(Name() + " cannot be placed inside " + parent->Name());
    }
    SetParent(win);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Placed runs first, so any pending alignment is applied before the comparison. Values are
    // clamped before comparing, so a request that matches the current place once clamped changes
    // nothing.
    Placed();
    left = ClampCoordinate(left);
    top = ClampCoordinate(top);
    width = ClampCoordinate(width);
    height = ClampCoordinate(height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // SetBounds adds only RequestAlign on top of SetBoundsFromLayout. The layout calls
    // SetBoundsFromLayout directly, so placing a child does not start another alignment pass.
    SetBoundsFromLayout(left, top, width, height);
    RequestAlign();
}

void TControl::SetBoundsFromLayout(int left, int top, int width, int height) {
    left = ClampCoordinate(left);
    top = ClampCoordinate(top);
    width = ClampCoordinate(width);
    height = ClampCoordinate(height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // resized tells BoundsChanged whether the width or height changed; a pure move passes false.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    PeerChanged(TPeerChange::Bounds);
    BoundsChanged(resized);
}

void TControl::BoundsChanged(bool) {}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::RequestAlign() {
    if (parent_ != nullptr && align_ != alNone) parent_->AlignFor(this);
}

void TControl::SetClientWidth(int value) {
    // Keeps the border the same size. For example, Width 100 with ClientWidth 96 and a value of 50
    // gives a width of 54.
    SetWidth(ClampCoordinate(std::int64_t{Width()} - ClientWidth() + value));
}

void TControl::SetClientHeight(int value) {
    SetHeight(ClampCoordinate(std::int64_t{Height()} - ClientHeight() + value));
}

TPoint TControl::ClientOrigin() const {
    if (parent_ == nullptr) return {Left(), Top()};
    const TPoint p = parent_->ClientOrigin();
    // The client origin is the sum of Left and Top along the parent chain, starting from the
    // parent's own ClientOrigin, which may be overridden.
    return {p.x + Left(), p.y + Top()};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    const TPoint o = ClientOrigin();
    return {p.x + o.x, p.y + o.y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint o = ClientOrigin();
    return {p.x - o.x, p.y - o.y};
}

void TControl::SetAlign(TAlign value) {
    if (value == align_) return;
    Placed();
    align_ = value;
    if (parent_ != nullptr) parent_->AlignFor(this);
}

void TControl::SetVisible(bool value) {
    if (value == visible_) return;
    Placed();
    // VisibleChanging runs before visible_ changes, so an override still sees the old value.
    VisibleChanging();
    visible_ = value;
    PeerChanged(TPeerChange::Visible);
    if (parent_ != nullptr) parent_->AlignFor(this);
}

bool TControl::Showing() const {
    if (!visible_) return false;
    // A control with no parent is Showing whenever it is itself visible.
    return parent_ == nullptr || parent_->Showing();
}

void TControl::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    PeerChanged(TPeerChange::Enabled);
}

void TControl::SetText(const AnsiString& value) {
    if (value == text_) return;
    text_ = value;
    PeerChanged(TPeerChange::Text);
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || parent_ == nullptr) return;
    settingFont_ = true;
    font_.Assign(parent_->Font());
    settingFont_ = false;
}

void TControl::SetColor(TColor value) {
    // Any explicit colour, even the current one, turns ParentColor off, because that happens
    // before the equality check.
    parentColor_ = false;
    if (value == color_) return;
    color_ = value;
    PeerChanged(TPeerChange::Color);
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentColorChanged();
    }
}

void TControl::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (parentColor_) PeerChanged(TPeerChange::Color);
}

TColor TControl::EffectiveColor(TPeerKey key) const {
    // Follows the parent chain while ParentColor holds. For example, a control inheriting from a
    // panel that inherits from a form gets the form's colour.
    if (parentColor_ && parent_ != nullptr) return parent_->EffectiveColor(key);
    return color_;
}

void TControl::SetCursor(TCursor value) {
    if (value == cursor_) return;
    cursor_ = value;
    PeerChanged(TPeerChange::Cursor);
}

void TControl::Update() {
    if (peer_) peer_->Update();
}

void TControl::Invalidate() {
    if (peer_) peer_->Invalidate();
}

void TControl::BringToFront() {
    // ControlCount is past the end of the list. SetZIndex clamps it after removing this control,
    // so the control lands last, on top.
    if (parent_ != nullptr) SetZIndex(parent_->ControlCount());
}

int TControl::ZIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& list = parent_->controls_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TControl::SetZIndex(int index) {
    if (parent_ == nullptr) return;
    auto& list = parent_->controls_;
    std::erase(list, this);
    // For example, with four siblings in all, erasing this one leaves three, so an index of 10
    // clamps to 3 and puts this control last.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    PeerChanged(TPeerChange::ZOrder);
}

void TControl::BeginDrag(bool Immediate) {
    Input().BeginDrag(*this, Immediate);
}

bool TControl::Dragging() const {
    return Input().Dragging(this);
}

void TControl::WndProc(TMessage&) {}

TCustomForm* TControl::ParentForm() {
    for (TControl* c = this; c != nullptr; c = c->parent_) {
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
    }
    return nullptr;
}

const TCustomForm* TControl::ParentForm() const {
    for (const TControl* c = this; c != nullptr; c = c->parent_) {
        if (auto* form = dynamic_cast<const TCustomForm*>(c)) return form;
    }
    return nullptr;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

bool TControl::DragOver(TObject* source, int x, int y, TDragState state) {
    if (!OnDragOver) return false;
    // accept starts true, so a handler that leaves it untouched accepts the drag. With no handler,
    // the answer is false.
    bool accept = true;
    OnDragOver(this, source, x, y, state, accept);
    return accept;
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::UpdatePeer() {
    // wanted holds only when the parent's window exists, so a control with no parent never gets a
    // peer.
    const bool wanted = parent_ != nullptr && parent_->HandleAllocated();
    if (wanted && !peer_) {
        peer_ = CreatePeer();
    } else if (!wanted && peer_) {
        DestroyPeer();
    }
}

void TControl::DestroyPeer() {
    peer_.reset();
}

void TControl::PeerChanged(TPeerChange what) {
    if (peer_) peer_->Changed(what);
}

void TControl::Notification(TComponent* component, bool inserted) {
    TComponent::Notification(component, inserted);
    // Clears the popup menu pointer when that component goes away.
    if (!inserted && component == popupMenu_) popupMenu_ = nullptr;
}

}  // namespace forms
