#pragma once
// The seam between a control and the toolkit widget that shows it. A control keeps its state
// and semantics; its peer owns the one widget, mirrors the state when told what changed, and
// turns the widget's input into the control's events. Peers live under forms/qt/.

namespace forms {

// What changed on a control since its peer last looked.
enum class TPeerChange {
    Bounds,  // Left, Top, Width, Height (for a form: place and client size)
    Visible,
    Enabled,
    Parent,
    Font,
    Color,
    Cursor,
    Text,   // caption or text
    State,  // anything particular to the control's kind
    ZOrder,
    TabOrder,  // on a form: the order of its controls for Tab
};

class TControlPeer {
  public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    virtual void Changed(TPeerChange what) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    // Paints the pending changes now.
    virtual void Update() = 0;
    // Marks the whole control for painting.
    virtual void Invalidate() = 0;
};

}  // namespace forms
