// The keys that zeltool edit's scripts name (key:Left, key:Shift+Delete, ...): what each is and
// what it types, read by the tool and by the editing scenarios that replay the same scripts.
#pragma once

#include <Qt>

struct CNamedKey {
    const char16_t* m_pName;
    Qt::Key m_key;
    const char16_t* m_pText; // what the key types
};

// Backspace, Tab, Enter, Escape and Space type a character after their key-down; the others
// type nothing.
inline constexpr CNamedKey NAMED_KEYS[] = {
    {u"Left", Qt::Key_Left, u""},
    {u"Right", Qt::Key_Right, u""},
    {u"Up", Qt::Key_Up, u""},
    {u"Down", Qt::Key_Down, u""},
    {u"Delete", Qt::Key_Delete, u""},
    {u"Backspace", Qt::Key_Backspace, u"\b"},
    {u"Space", Qt::Key_Space, u" "},
    {u"Insert", Qt::Key_Insert, u""},
    {u"Enter", Qt::Key_Return, u"\r"},
    {u"Tab", Qt::Key_Tab, u"\t"},
    {u"Escape", Qt::Key_Escape, u"\x1b"},
    {u"Home", Qt::Key_Home, u""},
    {u"End", Qt::Key_End, u""},
    {u"PageUp", Qt::Key_PageUp, u""},
    {u"PageDown", Qt::Key_PageDown, u""},
};
