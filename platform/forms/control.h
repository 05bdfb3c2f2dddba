#pragma once
// TControl: a component with a place on its parent, visibility, font, colour, cursor and the
// mouse, click and drag events. Windowed controls derive from TWinControl.

#include <memory>

#include "forms/component.h"
#include "forms/font.h"
#include "forms/messages.h"
#include "forms/peer.h"

namespace forms {

class TWinControl;
class TCustomForm;
class TPopupMenu;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    int Left() const { return Placed().left_; }
    int Top() const { return Placed().top_; }
    int Width() const { return Placed().width_; }
    int Height() const { return Placed().height_; }
    void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }

    // The area inside the control's border, in its own coordinates.
    virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    // Client coordinates of this control to those of the screen and back.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);

    const AnsiString& Caption() const { return GetText(); }
    void SetCaption(const AnsiString& value) { SetText(value); }
    virtual const AnsiString& GetText() const { return text_; }
    virtual void SetText(const AnsiString& value);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // For the peer: the colour the control is painted with, after ParentColor.
    TColor EffectiveColor(TPeerKey key) const;

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);

    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& value) { hint_ = value; }

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    // Paints what is pending now / marks everything for painting.
    void Update();
    void Invalidate();
    void BringToFront();

    // Begins dragging this control onto another control of the program (forms/input.h).
    void BeginDrag(bool Immediate);
    bool Dragging() const;

    // The control's message handler; controls extend it for the messages they know.
    virtual void WndProc(TMessage& message);

    // The form the control sits on, or nullptr.
    TCustomForm* ParentForm();
    const TCustomForm* ParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // Drops Source on this control at (x, y): runs OnDragDrop.
    virtual void DragDrop(TObject* source, int x, int y);

    TControlPeer* Peer(TPeerKey) const { return peer_.get(); }
    // For the peer: the place it shows, as the control was last placed. The parent may still
    // have aligned children waiting to be placed; the peer is told when they are.
    TRect ShownBounds(TPeerKey) const { return {left_, top_, left_ + width_, top_ + height_}; }

  protected:
    // Input, as the library's input handling (forms/input.h) makes it from what the peer
    // reports. Each raises the control's event, if it has one.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // Whether this control takes Source dragged over it at (x, y).
    virtual bool DragOver(TObject* source, int x, int y, TDragState state);

    // Stores the text that the widget already shows, without telling the peer.
    void SetTextSilently(const AnsiString& value) { text_ = value; }
    // Makes the peer that shows this control; nullptr for a control with no widget.
    virtual std::unique_ptr<TControlPeer> CreatePeer() { return nullptr; }
    // Makes the peer when the parent has its window; releases it when it leaves.
    virtual void UpdatePeer();
    virtual void DestroyPeer();
    void PeerChanged(TPeerChange what);
    // Sets the place without asking the parent to lay out again (used by the layout itself).
    void SetBoundsFromLayout(int left, int top, int width, int height);
    virtual void BoundsChanged(bool resized);
    virtual void Resize();
    virtual void VisibleChanging() {}
    // Enter or Esc that nothing else on the form took, offered to each control shown and
    // enabled on it: a default or cancel button presses itself and answers true.
    virtual bool PressedByDialogKey(WORD) { return false; }
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    void Notification(TComponent* component, bool inserted) override;
    // Whether the control's window reports its clicks itself (a button does), rather than the
    // press and release of the left button making them.
    virtual bool ClicksItself() const { return false; }
    // Whether the control's window watches a press for the start of a drag, as the system's
    // item views do: a press that moved that far is no click.
    virtual bool DetectsDrags() const { return false; }

    // The control's peer while its window exists, else nullptr.
    TControlPeer* OwnPeer() const { return peer_.get(); }

  private:
    std::unique_ptr<TControlPeer> peer_;  // made and dropped by TWinControl
    friend class TWinControl;
    friend class TCustomForm;
    friend class TInput;
    // This control, once its parents have placed the aligned controls that wait for it.
    const TControl& Placed() const {
        if (alignsWaiting_ != 0) PlaceWaitingParents();
        return *this;
    }
    void PlaceWaitingParents() const;
    // How many controls hold aligned children that wait to be placed (forms/wincontrol.cpp).
    static inline int alignsWaiting_ = 0;
    void RequestAlign();
    // The control's place among its siblings, 0 at the bottom.
    int ZIndex() const;
    void SetZIndex(int index);

    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString text_;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TCursor cursor_ = crDefault;
    AnsiString hint_;
    TPopupMenu* popupMenu_ = nullptr;
    bool settingFont_ = false;
};

}  // namespace forms
