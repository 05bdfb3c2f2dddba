#pragma once
// Keyboard and mouse state in the original system's terms: virtual-key codes, the shift
// state, and the 8-bit characters a key press types.

#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "forms/types.h"

namespace forms::qt {

// The virtual-key code of the key (0 for a key the original keyboard has no code for).
WORD VirtualKey(const QKeyEvent& event);
// The toolkit's key for a virtual-key code (its unshifted key); Qt::Key_unknown for none.
int QtKey(WORD virtualKey);
// Shift, Ctrl and Alt from the modifiers; a modifier key itself counts as held while down.
TShiftState KeyShift(const QKeyEvent& event, bool pressed);
TShiftState MouseShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// A key event that types text, for characters a handler has replaced.
QKeyEvent TypingEvent(const std::string& text);

}  // namespace forms::qt
