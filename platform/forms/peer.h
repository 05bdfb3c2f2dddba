#pragma once
// The seam between a control and the toolkit widget that shows it. A control keeps its state
// and semantics; its peer owns the one widget, mirrors the state when told what changed, and
// turns the widget's input into the control's events. Peers live under forms/qt/.

namespace forms {

// Opens a control's members that only the library's side calls: its peer (input from the
// widget, the state the widget mirrors), the library's input handling and the test driver.
// Each such member takes a TPeerKey, which only TLibraryAccess makes (forms/library_access.h,
// kPeerKey); programs never include that header, so they cannot call them.
class TPeerKey {
  private:
    friend class TLibraryAccess;
    constexpr TPeerKey() = default;
};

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
