#include "forms/wincontrol.h"

#include <algorithm>
#include <map>

#include "forms/form.h"
#include "forms/input.h"
#include "forms/menus.h"
#include "forms/safecall.h"
#include "rtl/exceptions.h"

namespace forms {

namespace {

// Window handles are small opaque numbers, so that a handle kept after its control is gone
// finds nothing rather than freed memory.
std::map<HWND, TWinControl*>& HandleTable() {
    static std::map<HWND, TWinControl*> table;
    return table;
}

// Handlers running now (SafeCall): while one runs, layouts wait (see AlignFor).
int handlersRunning = 0;

// The controls whose layout waits, in the order they began to wait.
std::vector<TWinControl*>& WaitingParents() {
    static std::vector<TWinControl*> list;
    return list;
}

HWND NewHandle(TWinControl* control) {
    static std::uintptr_t next = 0x10000;
    next += 4;
    HWND handle = reinterpret_cast<HWND>(next);
    HandleTable()[handle] = control;
    return handle;
}

}  // namespace

namespace detail {

TAlignBatch::TAlignBatch() noexcept {
    ++handlersRunning;
}

TAlignBatch::~TAlignBatch() {
    --handlersRunning;
    TWinControl::PlaceWaitingControls();
}

}  // namespace detail

void TControl::PlaceWaitingParents() const {
    if (parent_ != nullptr) parent_->PlaceWaitingFromTop();
}

TWinControl* FindControl(HWND handle) {
    if (handle == nullptr) return nullptr;
    auto it = HandleTable().find(handle);
    return it == HandleTable().end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    StopWaiting();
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
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // A new windowed control comes last in tab order.
        if (win->tabOrder_ < 0) win->tabOrder_ = windowedControls_;
        ++windowedControls_;
    }
}

void TWinControl::RemoveControl(TControl* control) {
    std::erase(controls_, control);
    if (dynamic_cast<TWinControl*>(control) != nullptr) --windowedControls_;
    std::erase(joinersWaiting_, control);
    std::erase(joinersPlacing_, control);
    if (leftOut_ == control) leftOut_ = nullptr;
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

void TWinControl::AlignFor(TControl* changed, bool joined) {
    if (Loading() || aligning_) return;
    // Inside a handler, a layout for a control that joins at its edge, or for the parent
    // alone, waits: many controls added in a row are then placed once, not once each. The
    // others' order is kept, and those that joined go first, the last one first, as placing
    // after each would have put them. Any other change, and any read of a child's place, does
    // the layout that waits first.
    if (handlersRunning > 0 && (changed == nullptr || (joined && JoinsAtItsEdge(*changed)))) {
        if (changed != nullptr && changed->Visible() && changed->Align() != alNone &&
            changed->Align() != alClient) {
            joinersWaiting_.push_back(changed);
        }
        WaitToAlign();
        return;
    }
    // The layout that waits is done as it stood before this change.
    PlaceWaiting(changed);
    AlignNow(changed);
}

void TWinControl::AlignNow(TControl* changed) {
    aligning_ = true;
    try {
        AlignControls(changed);
    } catch (...) {
        aligning_ = false;
        joinersPlacing_.clear();
        leftOut_ = nullptr;
        throw;
    }
    aligning_ = false;
    joinersPlacing_.clear();
    leftOut_ = nullptr;
}

bool TWinControl::JoinsAtItsEdge(const TControl& control) const {
    if (!control.Visible()) return true;
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    switch (control.Align()) {
        case alTop:
            return control.top_ <= rect.Top;
        case alBottom:
            return std::int64_t{control.top_} + control.height_ >= rect.Bottom;
        case alLeft:
            return control.left_ <= rect.Left;
        case alRight:
            return std::int64_t{control.left_} + control.width_ >= rect.Right;
        case alClient:
        case alNone:
            return true;
    }
    return true;
}

void TWinControl::WaitToAlign() {
    if (alignWaiting_) return;
    alignWaiting_ = true;
    ++alignsWaiting_;
    WaitingParents().push_back(this);
}

void TWinControl::StopWaiting() {
    if (!alignWaiting_) return;
    alignWaiting_ = false;
    --alignsWaiting_;
    std::erase(WaitingParents(), this);
    joinersWaiting_.clear();
}

void TWinControl::PlaceWaiting(TControl* leaveOut) {
    if (!alignWaiting_ || aligning_) return;
    joinersPlacing_ = std::move(joinersWaiting_);
    StopWaiting();
    leftOut_ = leaveOut;
    AlignNow(nullptr);
}

void TWinControl::PlaceWaitingFromTop() {
    if (parent_ != nullptr) parent_->PlaceWaitingFromTop();
    PlaceWaiting();
}

void TWinControl::PlaceWaitingControls() noexcept {
    auto& waiting = WaitingParents();
    while (!waiting.empty()) {
        TWinControl* first = waiting.front();
        try {
            first->PlaceWaitingFromTop();
        } catch (...) {
            ReportHandlerException();
        }
        // One that cannot be placed now (its layout runs) is placed when that is done.
        if (!waiting.empty() && waiting.front() == first) break;
    }
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl* changed) {
    TRect rect = ClientRect();
    AdjustClientRect(rect);

    // Each alignment in turn, the edges before the rest. Controls of one alignment keep their
    // present order along that edge; a control that has just changed goes first on a tie, and
    // those that joined while the layout waited go first of all, the last one first.
    std::vector<TControl*> joiners(joinersPlacing_);
    std::sort(joiners.begin(), joiners.end());
    auto joined = [&](TControl* c) {
        return std::binary_search(joiners.begin(), joiners.end(), c);
    };
    static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign align : kOrder) {
        std::vector<TControl*> list;
        for (auto it = joinersPlacing_.rbegin(); it != joinersPlacing_.rend(); ++it) {
            if ((*it)->Align() == align && (*it)->Visible()) list.push_back(*it);
        }
        const auto first = static_cast<std::ptrdiff_t>(list.size());
        for (TControl* c : controls_) {
            if (c->Align() == align && c->Visible() && !joined(c) && c != leftOut_)
                list.push_back(c);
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
        const auto before = [&](const TControl* a, const TControl* b) {
            const int ka = key(a);
            const int kb = key(b);
            if (ka != kb) return ka < kb;
            return a == changed && b != changed;
        };
        // Laid out before, the rest are mostly in order already.
        if (!std::is_sorted(list.begin() + first, list.end(), before))
            std::stable_sort(list.begin() + first, list.end(), before);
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
