// The editing scenarios, one table run two ways: through the editing core on a windowless view
// (tests/edit/EditingTest.cpp) and through zeltool edit, the editor's own windows
// (tests/tools/ZeltoolEditTest.cpp). A scenario is a song as it opens (the cursor on track 0's
// first token, the anchor there, nothing scrolled, unmodified, the clipboard empty), the
// inputs, and what the song and the view hold after them. The tracks are written as texts
// from track 0, with "|" where the cursor stands ("ab|[%1]c": before "[%1]").
#pragma once

#include "resources/ResourceIds.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

// One input, as the keyboard, the menus, another program's clipboard or the scroll bars give it.
struct EditInput {
    enum Kind {
        Key,       // m_strText: a key as zeltool edit names it, "Shift+" before it when held
        Type,      // m_strText: each character typed with its own key
        Command,   // m_nValue: a command id, as its menu item runs it
        Clipboard, // m_strText: what another program puts on the clipboard
        HScroll,   // m_nValue: a scroll code, m_nPos the thumb position
        VScroll,
        // The editing core's own events, which no key gives alone (a window always sends a
        // key's character after its key-down): run in-process only.
        KeyDown, // m_nValue: a virtual key code
        Char,    // m_nValue: a character code
        // An action only the windows take (the pointer, the wheel, dialogs' answers, window
        // commands): m_strText as zeltool edit writes it; run through zeltool only.
        WindowAction,
    };
    Kind m_kind = Key;
    QString m_strText;
    int m_nValue = 0;
    int m_nPos = 0;

    // The action of zeltool edit that gives this input; empty for the core's own events.
    QString Action() const;
};

using EditInputs = std::vector<EditInput>;

inline EditInput Key(const QString& strKey) {
    return {EditInput::Key, strKey};
}
inline EditInput Type(const QString& strText) {
    return {EditInput::Type, strText};
}
inline EditInput Cmd(unsigned nID) {
    return {EditInput::Command, {}, static_cast<int>(nID)};
}
inline EditInput Clip(const QString& strText) {
    return {EditInput::Clipboard, strText};
}
// The thumb dragged to nPos: the view scrolls there, whatever the cursor.
inline EditInput HThumb(int nPos) {
    return {EditInput::HScroll, {}, 5, nPos};
}
inline EditInput VThumb(int nPos) {
    return {EditInput::VScroll, {}, 5, nPos};
}
inline EditInput KeyDown(unsigned nVirtualKey) {
    return {EditInput::KeyDown, {}, static_cast<int>(nVirtualKey)};
}
inline EditInput Char(unsigned nChar) {
    return {EditInput::Char, {}, static_cast<int>(nChar)};
}
inline EditInput Window(const QString& strAction) {
    return {EditInput::WindowAction, strAction};
}
// The same key n times.
EditInputs Keys(const QString& strKey, int n);
EditInputs operator+(EditInputs a, const EditInputs& b);

// A scroll bar's record: range, page and thumb position.
struct EditScrollRecord {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    bool operator==(const EditScrollRecord&) const = default;
};

struct EditScenario {
    const char* name; // a test name: letters and digits
    QStringList song; // the tracks as the file holds them, from track 0
    EditInputs inputs;
    QStringList after; // the tracks after, "|" at the cursor; trailing empty tracks left out
    int anchor = 0;    // the anchor column after
    bool modified = false;
    int firstCol = 0; // the scroll position after
    int firstTrack = 0;
    std::optional<QString> clipboard = std::nullopt; // the clipboard's text after; none
    QSize size = QSize(400, 240); // the view's client area: 40 columns and 10 rows
    std::optional<EditScrollRecord> hScroll = std::nullopt; // the horizontal bar after
    // Only where the core runs alone: the cursor given by "|" in song, the anchor and the
    // scroll position before the inputs (-1: the anchor at the cursor).
    int startAnchor = -1;
    int startCol = 0;
    int startTrack = 0;
};

// The tables, each one kind of rule.
const std::vector<EditScenario>& KeyScenarios();
const std::vector<EditScenario>& ScrollScenarios();
const std::vector<EditScenario>& ClipboardScenarios();
const std::vector<EditScenario>& NavigationScenarios();
const std::vector<EditScenario>& UndoScenarios();
// The modified flag: the inputs that change nothing leave it as it was (at a save point too),
// the ones that change the song set it, undo back to the save point clears it.
const std::vector<EditScenario>& ModifiedScenarios();
// Every way into the event dialog, each followed by undo and by undo and redo: window
// actions, run through zeltool edit and through a song view in the test process.
const std::vector<EditScenario>& DialogUndoScenarios();

// n note cells of ch.
inline QString Notes(int n, char ch = 'a') {
    return QString(n, QLatin1Char(ch));
}

inline void PrintTo(const EditScenario& s, std::ostream* os) {
    *os << s.name;
}
