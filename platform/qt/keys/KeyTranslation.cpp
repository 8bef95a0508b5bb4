// Key presses as virtual key codes and characters.
#include "platform/qt/keys/KeyTranslation.h"

#include "platform/VirtualKeys.h"

namespace {

// Codes of keys the view has no use for beyond scrolling the cursor into sight; named after
// the keys of a US keyboard, which is what the codes stand for.
constexpr unsigned VK_CLEAR = 0x0C;
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_LWIN = 0x5B;
constexpr unsigned VK_APPS = 0x5D;
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
constexpr unsigned VK_OEM_1 = 0xBA; // ; :
constexpr unsigned VK_OEM_PLUS = 0xBB;
constexpr unsigned VK_OEM_COMMA = 0xBC;
constexpr unsigned VK_OEM_MINUS = 0xBD;
constexpr unsigned VK_OEM_PERIOD = 0xBE;
constexpr unsigned VK_OEM_2 = 0xBF; // / ?
constexpr unsigned VK_OEM_3 = 0xC0; // ` ~
constexpr unsigned VK_OEM_4 = 0xDB; // [ {
constexpr unsigned VK_OEM_5 = 0xDC; // \ |
constexpr unsigned VK_OEM_6 = 0xDD; // ] }
constexpr unsigned VK_OEM_7 = 0xDE; // ' "
// A key without a code of its own.
constexpr unsigned VK_OTHER = 0xFF;

bool IsSystemKey(Qt::KeyboardModifiers modifiers) {
    // Alt without Ctrl makes system keys, which go to the menus, not to the view. Ctrl+Alt is
    // AltGr on some keyboards and types characters.
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

// Returns 0 for a key without a keypad code, such as Enter or an arrow, and VirtualKeyOf then goes
// on to its general tables. Digits count up from VK_NUMPAD0: keypad 5 is 0x60 + 5 = 0x65.
unsigned KeypadKey(int nQtKey) {
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9)
        return VK_NUMPAD0 + static_cast<unsigned>(nQtKey - Qt::Key_0);
    switch (nQtKey) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    // Which of the two characters the decimal key types depends on the keyboard layout; the code
    // is the same.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// The key of a US keyboard that types a punctuation character, shifted or not.
unsigned PunctuationKey(int nQtKey) {
    switch (nQtKey) {
    // Shifted digits lead back to the digit's own key: "!" gives '1' (0x31), the code VirtualKeyOf
    // returns for Qt::Key_1 itself.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    // This is the asterisk of the main keyboard; one with the keypad modifier has already become
    // VK_MULTIPLY.
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    // No match; VirtualKeyOf turns this 0 into VK_OTHER.
    default:
        return 0;
    }
}

// Keys that type no character whatever the toolkit reports as their text (Delete reports
// the DEL character on some systems).
bool TypesNothing(int nQtKey) {
    // Backspace, Tab, Enter and Escape are not in this list, because CharactersOf gives each of
    // them a fixed character.
    switch (nQtKey) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Clear:
    case Qt::Key_Pause:
    case Qt::Key_Print:
    case Qt::Key_SysReq:
    case Qt::Key_Menu:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        // The range is wider than the F1 to F24 that have codes in VirtualKeyOf: F30 is delivered
        // as VK_OTHER and still types nothing.
        return nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F35;
    }
}

} // namespace

// The tests run from the special to the general: menu combinations, keypad, letters and digits,
// function keys, named keys, punctuation. A press that fits none of them becomes VK_OTHER, so 0 is
// left for Alt itself and for Alt combinations other than the block arrows.
unsigned VirtualKeyOf(int nQtKey, Qt::KeyboardModifiers modifiers) {
    // Alt+Shift with an arrow is the view's own: it stretches a block over the tracks.
    const bool bBlockArrow =
        (modifiers & Qt::ShiftModifier) && (nQtKey == Qt::Key_Left || nQtKey == Qt::Key_Right ||
                                            nQtKey == Qt::Key_Up || nQtKey == Qt::Key_Down);
    // Key_Alt needs its own test: pressed while Ctrl is down it is no system key by IsSystemKey,
    // yet it must deliver no key-down.
    if ((IsSystemKey(modifiers) && !bBlockArrow) || nQtKey == Qt::Key_Alt)
        return 0;
    // This must come before the digits below. Keypad 5 arrives as Qt::Key_5 with the keypad
    // modifier, and would otherwise get 0x35 instead of 0x65.
    if (modifiers & Qt::KeypadModifier)
        if (const unsigned vk = KeypadKey(nQtKey))
            return vk;
    // Letters and digits are their upper-case ASCII codes.
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) ||
        (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return static_cast<unsigned>(nQtKey);
    // Both ranges are consecutive, so the distance from F1 carries over: F5 is 0x70 + 4 = 0x74.
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; it is the same key, and Shift is known from the
    // modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    // Unlike Key_Alt, which has returned 0 above, AltGr pressed by itself does deliver a key-down.
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return VK_LWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        break;
    }
    // Qt names a punctuation key by the character it types, so Shift with ";" arrives as
    // Key_Colon. The table brings both back to VK_OEM_1.
    if (const unsigned vk = PunctuationKey(nQtKey))
        return vk;
    // Not 0, which would mean that the view gets no key-down at all.
    return VK_OTHER;
}

// Keys with a fixed character are answered first, then Ctrl combinations from the key code, and
// only then is the toolkit's text used. An empty result means that no character event follows the
// key-down.
QString CharactersOf(int nQtKey, Qt::KeyboardModifiers modifiers, const QString& strText) {
    if (IsSystemKey(modifiers) || TypesNothing(nQtKey))
        return {};
    const bool bCtrl = (modifiers & Qt::ControlModifier) != 0;
    // Ctrl with Alt is taken for AltGr and goes on to the text below: if the layout reports "@"
    // for AltGr+Q, the result is "@" and not a control character.
    const bool bAltGr = bCtrl && (modifiers & Qt::AltModifier);
    switch (nQtKey) {
    case Qt::Key_Backspace:
        // Returned directly, as the filter for ordinary text below would drop both of these
        // characters.
        return QString(QChar(bCtrl ? 0x7F : 0x08));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return bCtrl ? QString() : QString(QChar(0x09));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(bCtrl ? 0x0A : 0x0D));
    case Qt::Key_Escape:
        return QString(QChar(0x1B));
    case Qt::Key_Space:
        // Space stays a space with Ctrl held too, since it returns before the control characters
        // are worked out.
        return QString(QChar(0x20));
    default:
        break;
    }
    if (bCtrl && !bAltGr) {
        // The key's control character, whatever text came with it.
        const char16_t ch =
            nQtKey > 0 && nQtKey < 0x80 ? CtrlCharacter(static_cast<char16_t>(nQtKey)) : u'\0';
        // A zero means the key has no control character and must give an empty string, not one
        // holding a NUL. Key codes from 0x80 up are kept out because narrowing them to 16 bits
        // could turn them into another key's character.
        return ch ? QString(QChar(ch)) : QString();
    }
    QString strChars;
    // Works on UTF-16 units: both halves of a surrogate pair lie above 0x20, so a character
    // outside the basic plane passes whole as two units.
    for (const QChar ch : strText)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
            strChars += ch;
    // Text that was there but was filtered away stays empty; only a press with no text at all
    // falls back to its key. From Key_Space to Key_AsciiTilde, Qt's codes equal the ASCII
    // characters.
    if (strChars.isEmpty() && strText.isEmpty() && nQtKey >= Qt::Key_Space &&
        nQtKey <= Qt::Key_AsciiTilde) {
        // A press without its text (some synthesized ones): the key's own character.
        QChar ch(nQtKey);
        // Qt's letter keys carry upper-case codes, so without Shift Key_A (0x41) has to be lowered
        // to "a" (0x61).
        if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier))
            ch = ch.toLower();
        strChars = ch;
    }
    return strChars;
}
