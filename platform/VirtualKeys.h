// Key codes and key/button flags of the view's input handlers. The handlers speak these
// codes; the window layer translates the toolkit's key and mouse events into them.
#pragma once

inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12; // Alt
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21; // Page Up
inline constexpr unsigned VK_NEXT = 0x22;  // Page Down
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;

// Which buttons and keys a mouse message found held.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_MBUTTON = 0x0010;
inline constexpr unsigned MK_XBUTTON1 = 0x0020;
inline constexpr unsigned MK_XBUTTON2 = 0x0040;

// The control character typed by Ctrl with the key of character ch: with a letter (either
// case) the letter's (Ctrl+A 1, Ctrl+Z 26), with "[", "\" and "]" the three after them (0x1B
// to 0x1D); 0 for any other key, which types nothing with Ctrl.
constexpr char16_t CtrlCharacter(char16_t ch) {
    if (ch >= u'a' && ch <= u'z')
        ch = static_cast<char16_t>(ch - u'a' + u'A');
    return ch >= u'A' && ch <= u']' ? static_cast<char16_t>(ch - u'@') : char16_t{0};
}
