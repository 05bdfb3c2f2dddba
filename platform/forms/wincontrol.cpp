#include "forms/wincontrol.h"

#include <algorithm>
#include <map>

#include "forms/form.h"
#include "forms/input.h"
#include "forms/menus.h"
#include "rtl/exceptions.h"

namespace forms {

namespace {

// Window handles are small opaque numbers, so that a handle kept after its control is gone
// finds nothing rather than freed memory.
std::map<HWND, TWinControl*>& HandleTable() {
    static std::map<HWND, TWinControl*> table;
    return table;
}

HWND NewHandle(TWinControl* control) {
    static std::uintptr_t next = 0x10000;
    next += 4;
    HWND handle = reinterpret_cast<HWND>(next);
    HandleTable()[handle] = control;
    return handle;
}

}  // namespace

TWinControl* FindControl(HWND handle) {
    if (handle == nullptr) return nullptr;
    auto it = HandleTable().find(handle);
    return it == HandleTable().end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    DestroyHandle();
    // Children go with their parent.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        delete child;  // takes itself off the list
    }
}

TControl* TWinControl::Controls(int index) const {
    return controls_.at(static_cast<std::size_t>(index));
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_ != nullptr || creatingHandle_) return;
    if (Parent() != nullptr) {
        Parent()->HandleNeeded();  // makes this window too, with the parent's children
        if (handle_ != nullptr) return;
    }
    CreateHandle();
}

void TWinControl::CreateHandle() {
    creatingHandle_ = true;
    peer_ = CreatePeer();
    handle_ = NewHandle(this);
    for (TControl* child : std::vector<TControl*>(controls_)) child->UpdatePeer();
    creatingHandle_ = false;
    CreateWnd();
    if (!Loading()) Resize();
}

void TWinControl::DestroyHandle() {
    if (handle_ == nullptr) return;
    DestroyWnd();
    for (TControl* child : controls_) child->DestroyPeer();
    peer_.reset();
    HandleTable().erase(handle_);
    handle_ = nullptr;
}

void TWinControl::UpdatePeer() {
    const bool wanted = Parent() != nullptr && Parent()->HandleAllocated();
    if (wanted && handle_ == nullptr) {
        CreateHandle();
    } else if (!wanted && handle_ != nullptr) {
        DestroyHandle();
    }
}

void TWinControl::DestroyPeer() {
    DestroyHandle();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control); win != nullptr && win->tabOrder_ < 0) {
        int count = 0;
        for (TControl* c : controls_) {
            if (c != control && dynamic_cast<TWinControl*>(c) != nullptr) ++count;
        }
        win->tabOrder_ = count;
    }
}

void TWinControl::RemoveControl(TControl* control) {
    std::erase(controls_, control);
    AlignFor(nullptr);
}

void TWinControl::SetTabOrder(int value) {
    TWinControl* parent = Parent();
    if (parent == nullptr || Loading()) {
        // A resource gives the final numbers, in any order.
        tabOrder_ = value;
        return;
    }
    // Among its siblings the control takes that place; the others close up behind it.
    std::vector<TWinControl*> order;
    for (TControl* c : parent->controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && w != this) order.push_back(w);
    }
    std::stable_sort(order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->tabOrder_ < b->tabOrder_;
    });
    const auto at = static_cast<std::size_t>(std::clamp(value, 0, static_cast<int>(order.size())));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->tabOrder_ = static_cast<int>(i);
    if (TCustomForm* form = ParentForm()) form->PeerChanged(TPeerChange::TabOrder);
}

bool TWinControl::Focused() const {
    return peer_ && peer_->Focused();
}

bool TWinControl::CanFocus() const {
    // Only a control on a form has a window to take the focus in.
    if (ParentForm() == nullptr) return false;
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

void TWinControl::SetFocus() {
    TCustomForm* form = ParentForm();
    if (form != nullptr && form != this) {
        form->SetActiveControl(this);
        return;
    }
    HandleNeeded();
    if (peer_) peer_->SetFocus();
}

void TWinControl::Realign() {
    AlignFor(nullptr);
}

void TWinControl::AlignFor(TControl* changed) {
    if (Loading() || aligning_) return;
    aligning_ = true;
    try {
        AlignControls(changed);
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl* changed) {
    TRect rect = ClientRect();
    AdjustClientRect(rect);

    // Each alignment in turn, the edges before the rest. Controls of one alignment keep their
    // present order along that edge; a control that has just changed goes first on a tie.
    static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign align : kOrder) {
        std::vector<TControl*> list;
        for (TControl* c : controls_) {
            if (c->Align() == align && c->Visible()) list.push_back(c);
        }
        auto key = [align](const TControl* c) {
            switch (align) {
                case alTop:
                    return c->Top();
                case alBottom:
                    return -(c->Top() + c->Height());
                case alLeft:
                    return c->Left();
                case alRight:
                    return -(c->Left() + c->Width());
                default:
                    return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) {
            const int ka = key(a);
            const int kb = key(b);
            if (ka != kb) return ka < kb;
            return a == changed && b != changed;
        });
        for (TControl* c : list) {
            const int w = std::max(0, rect.Width());
            const int h = std::max(0, rect.Height());
            switch (align) {
                // The edges move in 64 bits and are clamped, so that many big controls cannot
                // overflow them.
                case alTop:
                    c->SetBoundsFromLayout(rect.Left, rect.Top, w, c->Height());
                    rect.Top = ClampCoordinate(std::int64_t{rect.Top} + c->Height());
                    break;
                case alBottom:
                    rect.Bottom = ClampCoordinate(std::int64_t{rect.Bottom} - c->Height());
                    c->SetBoundsFromLayout(rect.Left, rect.Bottom, w, c->Height());
                    break;
                case alLeft:
                    c->SetBoundsFromLayout(rect.Left, rect.Top, c->Width(), h);
                    rect.Left = ClampCoordinate(std::int64_t{rect.Left} + c->Width());
                    break;
                case alRight:
                    rect.Right = ClampCoordinate(std::int64_t{rect.Right} - c->Width());
                    c->SetBoundsFromLayout(rect.Right, rect.Top, c->Width(), h);
                    break;
                case alClient:
                    c->SetBoundsFromLayout(rect.Left, rect.Top, w, h);
                    break;
                case alNone:
                    break;
            }
        }
    }
}

void TWinControl::BoundsChanged(bool resized) {
    if (!resized) return;
    AlignFor(nullptr);
    if (HandleAllocated() && !Loading()) Resize();
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
    for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    AlignFor(nullptr);
}

bool TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    return key != 0;
}

bool TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
    return key != 0;
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

bool TWinControl::IsMenuKey(WORD key, TShiftState shift) {
    for (TControl* c = this; c != nullptr; c = c->Parent()) {
        if (c->PopupMenu() != nullptr && c->PopupMenu()->IsShortCut(key, shift)) return true;
    }
    TCustomForm* form = ParentForm();
    return form != nullptr && form->Menu() != nullptr && form->Menu()->IsShortCut(key, shift);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::WndProc(TMessage& message) {
    if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE) {
        // The system's move of a window with the mouse, also for a child window.
        Input().TrackMove(*this);
        return;
    }
    TControl::WndProc(message);
}

}  // namespace forms
