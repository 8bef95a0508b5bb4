// How the toolkit's key presses become the view's key-down and character events: the virtual
// key code a press delivers, and the characters it then produces, as the original platform
// gives them (Backspace, Tab, Enter, Escape and Space deliver both; Ctrl with a letter makes
// a control character; Alt combinations belong to the menus).
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

// The virtual key code (VK_...) of a press of nQtKey with modifiers held; 0 when the press
// delivers no key-down to the view.
unsigned VirtualKeyOf(int nQtKey, Qt::KeyboardModifiers modifiers);
// The UTF-16 units of the characters the press produces, each a character event after its
// key-down; strText is the text the toolkit reports for the press.
QString CharactersOf(int nQtKey, Qt::KeyboardModifiers modifiers, const QString& strText);
