/*
 * Translates between Qt key events and virtual-key codes and shift states. VirtualKey checks
 * keypad keys first, then letters, digits and F1–F24 by their offset from the first code of each
 * range, then the kKeys table. QtKey reverses this in the same order. KeyShift builds on
 * MouseShift and fixes up the flag of the modifier key being pressed or released. TypingEvent
 * makes a press event that carries text.
 */
#include "forms/qt/keys.h"

#include "forms/messages.h"
#include "forms/qt/text.h"

namespace forms::qt {

namespace {

// Pairs a Qt key with the virtual-key code it maps to.
struct KeyCode {
    int qtKey;
    WORD vk;
};

// Tab and Backtab, Return and Enter, and each punctuation pair share one code, so VirtualKey maps
// many Qt keys to one code.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    // Punctuation as a US keyboard places it.
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // The shifted digits of the top row.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

}  // namespace

WORD VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    // Keypad digits and operators are handled first, so keypad 5 gives VK_NUMPAD0 + 5 rather than
    // '5'. Other keypad keys, such as Enter, fall through to the lookups below.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<WORD>(VK_NUMPAD0 + (key - Qt::Key_0));
        if (key == Qt::Key_Asterisk) return VK_MULTIPLY;
        if (key == Qt::Key_Plus) return VK_ADD;
        if (key == Qt::Key_Minus) return VK_SUBTRACT;
        if (key == Qt::Key_Period) return VK_DECIMAL;
        if (key == Qt::Key_Slash) return VK_DIVIDE;
    }
    // Qt's letter keys are contiguous, so Key_C gives 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>('0' + (key - Qt::Key_0));
    // For example, F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    for (const KeyCode& k : kKeys) {
        if (k.qtKey == key) return k.vk;
    }
    // Any key not matched above gives 0.
    return 0;
}

int QtKey(WORD vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    // F1 to F24 are 24 codes, from VK_F1 to VK_F1 + 23.
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
    // The table lists a key's unshifted name first.
    for (const KeyCode& k : kKeys) {
        if (k.vk == vk) return k.qtKey;
    }
    return Qt::Key_unknown;
}

TShiftState KeyShift(const QKeyEvent& event, bool pressed) {
    TShiftState shift = MouseShift(event.modifiers(), Qt::NoButton);
    // The modifiers sent with a modifier key's own event need not show that key's new state. The
    // key's flag is therefore forced: added on press and removed on release.
    TShiftStateFlag own{};
    switch (event.key()) {
        case Qt::Key_Shift:
            own = ssShift;
            break;
        case Qt::Key_Control:
            own = ssCtrl;
            break;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            own = ssAlt;
            break;
        default:
            // Any other key returns the modifier state unchanged.
            return shift;
    }
    if (pressed)
        shift << own;
    else
        shift >> own;
    return shift;
}

TShiftState MouseShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift << ssShift;
    if (modifiers & Qt::ControlModifier) shift << ssCtrl;
    if (modifiers & Qt::AltModifier) shift << ssAlt;
    if (buttons & Qt::LeftButton) shift << ssLeft;
    if (buttons & Qt::RightButton) shift << ssRight;
    if (buttons & Qt::MiddleButton) shift << ssMiddle;
    return shift;
}

QKeyEvent TypingEvent(const std::string& text) {
    const QString s = ToQt(text);
    int key = Qt::Key_unknown;
    // Only single-character text gets a key code. Longer text, or a character outside printable
    // ASCII and the three control characters, gives Key_unknown, but the event still carries the
    // text.
    if (s.size() == 1) {
        const char16_t c = s.at(0).unicode();
        if (c == '\r')
            key = Qt::Key_Return;
        else if (c == '\b')
            key = Qt::Key_Backspace;
        else if (c == '\t')
            key = Qt::Key_Tab;
        else if (c >= 'a' && c <= 'z')
            key = Qt::Key_A + (c - 'a');
        else if (c >= 0x20 && c < 0x7f)
            key = QChar(c).toUpper().unicode();
    }
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, s);
}

}  // namespace forms::qt
