// Key presses as the view's key-down and character events.
#include "platform/qt/keys/KeyTranslation.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of key presses through VirtualKeyOf and CharactersOf, which give the key-down code
// and the typed characters. Each row sets the toolkit's key, modifiers and text beside both
// expected results, so another case needs only another row. The two results are independent: a
// press can give a code without characters, as the arrows do, or neither, as Alt+F does.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// The views own nothing. They point at string literals, which outlive the table; a row made from a
// temporary QString would dangle.
struct KeyCase {
    const char* what;
    // The toolkit may name the shifted symbol instead of the key: Shift+1 arrives as Key_Exclam,
    // yet '1' is the code expected.
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringView text; // as the toolkit reports it
    // Zero where the press is left to the menus, as for Alt+F.
    unsigned vk;
    // UTF-16 units, so a character beyond the basic plane takes two. Ctrl+letter expects the
    // letter's low five bits: 'B' is 0x42, giving 0x02, and 'M' is 0x4D, giving 0x0D.
    QStringView chars;
};

TEST(KeyTranslation, EachPressGivesItsKeyDownAndTheCharactersItTypes) {
    // Some rows differ in one input only, to show what decides the result. Ctrl+B comes with the
    // text "b" and with 0x02 and must give 0x02 both times; Key_Q without text must give "q" or
    // "Q" by Shift alone.
    const KeyCase cases[] = {
        {"a letter", Qt::Key_A, kNone, u"a", 'A', u"a"},
        {"a capital", Qt::Key_A, kShift, u"A", 'A', u"A"},
        {"a digit", Qt::Key_1, kNone, u"1", '1', u"1"},
        {"a note character", Qt::Key_Minus, kNone, u"-", 0xBD, u"-"},
        {"a shifted digit key", Qt::Key_Exclam, kShift, u"!", '1', u"!"},
        {"Backspace", Qt::Key_Backspace, kNone, u"\b", VK_BACK, u"\b"},
        {"Enter", Qt::Key_Return, kNone, u"\r", VK_RETURN, u"\r"},
        {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, u"\r", VK_RETURN, u"\r"},
        {"Tab", Qt::Key_Tab, kNone, u"\t", VK_TAB, u"\t"},
        {"Shift+Tab", Qt::Key_Backtab, kShift, u"", VK_TAB, u"\t"},
        {"Escape", Qt::Key_Escape, kNone, u"\x1b", VK_ESCAPE, u"\x1b"},
        {"Space", Qt::Key_Space, kNone, u" ", VK_SPACE, u" "},
        {"Delete, whatever its text", Qt::Key_Delete, kNone, u"\x7f", VK_DELETE, u""},
        {"Shift+Delete", Qt::Key_Delete, kShift, u"", VK_DELETE, u""},
        {"Left", Qt::Key_Left, kNone, u"", VK_LEFT, u""},
        {"Shift+Right", Qt::Key_Right, kShift, u"", VK_RIGHT, u""},
        {"Up", Qt::Key_Up, kNone, u"", VK_UP, u""},
        {"Ctrl+Down", Qt::Key_Down, kCtrl, u"", VK_DOWN, u""},
        {"Insert", Qt::Key_Insert, kNone, u"", VK_INSERT, u""},
        {"Home", Qt::Key_Home, kNone, u"", VK_HOME, u""},
        {"End", Qt::Key_End, kNone, u"", VK_END, u""},
        {"Page Up", Qt::Key_PageUp, kNone, u"", VK_PRIOR, u""},
        {"Page Down", Qt::Key_PageDown, kNone, u"", VK_NEXT, u""},
        {"F5", Qt::Key_F5, kNone, u"", 0x74, u""},
        {"Shift alone", Qt::Key_Shift, kShift, u"", VK_SHIFT, u""},
        {"Ctrl alone", Qt::Key_Control, kCtrl, u"", VK_CONTROL, u""},
        {"a keypad digit", Qt::Key_7, Qt::KeypadModifier, u"7", 0x67, u"7"},
        {"Ctrl+letter: its control character", Qt::Key_B, kCtrl, u"b", 'B', u"\x02"},
        {"Ctrl+letter reported as the control character", Qt::Key_B, kCtrl, u"\x02", 'B', u"\x02"},
        {"Ctrl+Shift+letter", Qt::Key_M, kCtrl | kShift, u"M", 'M', u"\x0d"},
        {"Ctrl+[", Qt::Key_BracketLeft, kCtrl, u"[", 0xDB, u"\x1b"},
        {"Ctrl+digit: nothing typed", Qt::Key_5, kCtrl, u"5", '5', u""},
        {"Ctrl+Backspace", Qt::Key_Backspace, kCtrl, u"", VK_BACK, u"\x7f"},
        {"Ctrl+Enter", Qt::Key_Return, kCtrl, u"", VK_RETURN, u"\n"},
        {"Ctrl+Tab: nothing typed", Qt::Key_Tab, kCtrl, u"", VK_TAB, u""},
        {"Ctrl+Space", Qt::Key_Space, kCtrl, u" ", VK_SPACE, u" "},
        {"Ctrl+Delete", Qt::Key_Delete, kCtrl, u"", VK_DELETE, u""},
        {"Alt+letter: the menus'", Qt::Key_F, kAlt, u"f", 0, u""},
        {"Alt alone", Qt::Key_Alt, kAlt, u"", 0, u""},
        {"Alt+Shift+letter", Qt::Key_X, kAlt | kShift, u"X", 0, u""},
        {"Alt+Shift+Down: the block's key, the view's", Qt::Key_Down, kAlt | kShift, u"", VK_DOWN,
         u""},
        {"Alt+Shift+Left: the block's key", Qt::Key_Left, kAlt | kShift, u"", VK_LEFT, u""},
        {"Alt+Down without Shift: the menus'", Qt::Key_Down, kAlt, u"", 0, u""},
        {"Ctrl+Alt (AltGr): the character", Qt::Key_At, kCtrl | kAlt, u"@", '2', u"@"},
        {"a letter without text", Qt::Key_Q, kNone, u"", 'Q', u"q"},
        {"a capital without text", Qt::Key_Q, kShift, u"", 'Q', u"Q"},
        {"a character beyond ASCII", Qt::Key_unknown, kNone, u"あ", 0xFF, u"あ"},
        {"a character of two units", Qt::Key_unknown, kNone, u"𝄞", 0xFF, u"𝄞"},
    };
    for (const KeyCase& c : cases) {
        // The modifiers count here too: Key_Down gives VK_DOWN with Ctrl or Alt+Shift, but 0 with
        // Alt alone. EXPECT lets the later rows run after a failure, and the row's name tells
        // which one failed.
        EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.vk) << c.what;
        EXPECT_EQ(CharactersOf(c.key, c.modifiers, c.text.toString()), c.chars.toString())
            << c.what;
    }
}

} // namespace
