// The editing scenarios run through the editing core and through zeltool edit.
#include "tests/edit/EditScenarios.h"

#include <deque>
#include <string>

using namespace Qt::StringLiterals;

// Builds a text form of the input: a prefix naming the kind, then its payload, so
// Key(u"Shift+Right"_s) becomes "key:Shift+Right". Clipboard text is the one payload that is
// escaped; key and typed text go in as they are, so a line break in either would reach the result
// unchanged.
QString EditInput::Action() const {
    // There is no default label: a kind without a text form has to leave the switch and end at the
    // empty return below. A new kind needs a case of its own here, or its text comes out empty
    // with nothing at run time to tell of it.
    switch (m_kind) {
    // Inside this member function the labels Key, Type and so on are the values of m_kind.
    // Elsewhere in the file Key(...) and Type(...) are calls that build an input.
    case Key:
        return u"key:"_s + m_strText;
    case Type:
        return u"type:"_s + m_strText;
    case Command:
        // The command goes out as its decimal number, not as the name of its ID_ constant, so
        // renumbering the constants changes this text.
        return u"command:"_s + QString::number(m_nValue);
    case Clipboard: {
        // Works on a copy, because replace() edits the string in place and the stored text must
        // stay what the scenario gave.
        QString text = m_strText;
        // Backslashes are doubled first. Done last, that step would also double the ones added for
        // line breaks and tabs. In this order a real line break between a and b becomes a\nb,
        // while a text that already holds a backslash and an n becomes a\\nb, so the two stay
        // distinct. Other control characters pass through unescaped.
        text.replace(u"\\"_s, u"\\\\"_s)
            .replace(u"\n"_s, u"\\n"_s)
            .replace(u"\r"_s, u"\\r"_s)
            .replace(u"\t"_s, u"\\t"_s);
        return u"clipboard:"_s + text;
    }
    case HScroll:
    case VScroll:
        // The parentheses around the choice of prefix are needed: + binds tighter than ?:, so
        // without them the two numbers would be joined to the "vscroll:" branch alone. The numbers
        // follow in the order m_nValue, m_nPos, separated by a comma.
        return (m_kind == HScroll ? u"hscroll:"_s : u"vscroll:"_s) +
               QStringLiteral("%1,%2").arg(m_nValue).arg(m_nPos);
    case WindowAction:
        // The text already carries its own prefix, as in "dblclick:57,10" or
        // "event-dialog:cancel", so nothing is put before it.
        return m_strText;
    // These two kinds have no text form and give an empty string. A caller must read an empty
    // result as "no text", not as an input that does nothing.
    case KeyDown:
    case Char:
        break;
    }
    return {};
}

// Repeats one key press n times, to be joined with other inputs by the operator below:
// Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 2) gives five inputs in that order. n = 0 gives an
// empty list.
EditInputs Keys(const QString& strKey, int n) {
    // n must not be negative: the cast to an unsigned size would turn it into an enormous count.
    return EditInputs(static_cast<std::size_t>(n), Key(strKey));
}

// Joins two input lists in playing order. The left list is taken by value, so a named one such as
// kSaved is copied and can start many scenarios unchanged, while a temporary in a longer chain
// need not be copied again.
EditInputs operator+(EditInputs a, const EditInputs& b) {
    // Since a is a separate object, joining a list to itself also works: b still refers to the
    // caller's list and is not disturbed while a grows.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

// Tracks 0 to n-1 empty, then one with the cursor: the song after a move to track n.
QStringList CursorOnTrack(int n, const QString& strTrack = QString()) {
    // Parentheses matter here: QStringList(n) makes n empty strings, which stand for tracks 0 to
    // n-1, so the string appended next lands at index n. CursorOnTrack(10) therefore has eleven
    // entries, the last one "|".
    QStringList tracks(n);
    // + binds tighter than <<, so the mark and the track's text are joined first and appended as a
    // single entry. The mark keeps that entry from being empty, which matches SongWithCursor: it
    // drops trailing empty tracks but keeps the cursor's.
    tracks << u"|"_s + strTrack;
    return tracks;
}

} // namespace

// Arrows with and without Shift, Delete and Backspace, typing.
const std::vector<EditScenario>& KeyScenarios() {
    // The anchor is a column, not an index into the text: a note takes one column, an event or a
    // filler "[]" takes five. So "ab|[%1]" with the event selected has anchor 7 (2 + 5), though
    // "[%1]" is four characters long. An anchor equal to the cursor's column means no selection.
    // Typing does not replace a selection: "c" typed over "ab" selected leftwards gives "c|ab"
    // with anchor 1. Designated initializers must follow the declaration order of EditScenario's
    // members, and a member left out takes its default.
    static const std::vector<EditScenario> k = {
        {.name = "ArrowsInAnEmptyTrackChangeNothing",
         .song = {u"ab"_s},
         .inputs = {Key(u"Down"_s), Key(u"Left"_s), Key(u"Right"_s)},
         .after = {u"ab"_s, u"|"_s}},
        // An input that records no step leaves the song unmodified.
        {.name = "DeleteInAnEmptyTrackLeavesTheSongUnmodified",
         .song = {u"ab"_s},
         .inputs = {Key(u"Down"_s), Key(u"Delete"_s)},
         .after = {u"ab"_s, u"|"_s}},
        // Its key-down removes nothing at column 0, nor does its character.
        {.name = "BackspaceAtColumnZeroRemovesNothing",
         .song = {u"ab"_s},
         .inputs = {Key(u"Backspace"_s)},
         .after = {u"|ab"_s}},
        {.name = "ShiftRightSelects",
         .song = {u"abc"_s},
         .inputs = Keys(u"Shift+Right"_s, 3),
         .after = {u"abc|"_s}},
        {.name = "DeleteRemovesTheSelection",
         .song = {u"abcx"_s},
         .inputs = Keys(u"Shift+Right"_s, 3) + EditInputs{Key(u"Delete"_s)},
         .after = {u"|x"_s},
         .modified = true},
        {.name = "DeleteRemovesASelectionMadeLeftwards",
         .song = {u"abcd"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 3) + EditInputs{Key(u"Delete"_s)},
         .after = {u"|d"_s},
         .modified = true},
        {.name = "ShiftLeftOverAnEventSelectsIt",
         .song = {u"ab[%1]"_s},
         .inputs = Keys(u"Right"_s, 3) + EditInputs{Key(u"Shift+Left"_s)},
         .after = {u"ab|[%1]"_s},
         .anchor = 7},
        {.name = "BackspaceRemovesTheSelectedEventAndTheCursorStaysAtTheEnd",
         .song = {u"ab[%1]"_s},
         .inputs = Keys(u"Right"_s, 3) + EditInputs{Key(u"Shift+Left"_s), Key(u"Backspace"_s)},
         .after = {u"ab|"_s},
         .anchor = 2,
         .modified = true},
        {.name = "RightAtTheEndCollapsesWithTheShiftRule",
         .song = {u"ab"_s},
         .inputs = Keys(u"Shift+Right"_s, 2) + EditInputs{Key(u"Right"_s)},
         .after = {u"ab|"_s},
         .anchor = 2},
        {.name = "ShiftRightAtTheEndKeepsTheAnchor",
         .song = {u"ab"_s},
         .inputs = Keys(u"Shift+Right"_s, 3),
         .after = {u"ab|"_s}},
        {.name = "LeftOnTheFirstTokenCollapses",
         .song = {u"ab"_s},
         .inputs = Keys(u"Right"_s, 2) + Keys(u"Shift+Left"_s, 2) + EditInputs{Key(u"Left"_s)},
         .after = {u"|ab"_s}},
        {.name = "UpOnTrackZeroCollapses",
         .song = {u"abc"_s},
         .inputs = Keys(u"Shift+Right"_s, 2) + EditInputs{Key(u"Up"_s)},
         .after = {u"ab|c"_s},
         .anchor = 2},
        {.name = "DownIntoAShorterTrack",
         .song = {u"abcdefgh"_s, u"abcd"_s},
         .inputs = Keys(u"Right"_s, 7) + EditInputs{Key(u"Down"_s)},
         .after = {u"abcdefgh"_s, u"abcd|"_s},
         .anchor = 4},
        {.name = "DownIntoAShorterTrackGoesToItsEndAndUpKeepsThatColumn",
         .song = {u"abcdefgh"_s, u"abcd"_s},
         .inputs = Keys(u"Right"_s, 7) + EditInputs{Key(u"Down"_s), Key(u"Up"_s)},
         .after = {u"abcd|efgh"_s, u"abcd"_s},
         .anchor = 4},
        {.name = "ShiftDownKeepsTheAnchorsColumns",
         .song = {u"abcd"_s, u"abcd"_s},
         .inputs =
             Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 2) + EditInputs{Key(u"Shift+Down"_s)},
         .after = {u"abcd"_s, u"a|bcd"_s},
         .anchor = 3},
        {.name = "ShiftUpKeepsTheSelectedColumns",
         .song = {u"abcd"_s, u"efgh"_s},
         .inputs = {Key(u"Down"_s), Key(u"Right"_s), Key(u"Shift+Right"_s), Key(u"Shift+Right"_s),
                    Key(u"Shift+Up"_s)},
         .after = {u"abc|d"_s, u"efgh"_s},
         .anchor = 1},
        {.name = "DeleteWithoutSelectionRemovesTheTokenAtTheCursor",
         .song = {u"abc"_s},
         .inputs = {Key(u"Right"_s), Key(u"Delete"_s)},
         .after = {u"a|c"_s},
         .anchor = 1,
         .modified = true},
        {.name = "DeleteAtTheEndRemovesNothing",
         .song = {u"ab"_s},
         .inputs = Keys(u"Right"_s, 2) + EditInputs{Key(u"Delete"_s)},
         .after = {u"ab|"_s},
         .anchor = 2},
        {.name = "BackspaceRemovesTheTokenBeforeTheCursor",
         .song = {u"abc"_s},
         .inputs = Keys(u"Right"_s, 2) + EditInputs{Key(u"Backspace"_s)},
         .after = {u"a|c"_s},
         .anchor = 1,
         .modified = true},
        {.name = "BackspaceWithTheCursorAtTheRunsStart",
         .song = {u"abcd"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 2) + EditInputs{Key(u"Backspace"_s)},
         .after = {u"a|d"_s},
         .anchor = 1,
         .modified = true},
        {.name = "DeleteRealignsTheTrack",
         .song = {u"a[%1]b"_s, u"c[%2]d"_s},
         .inputs = {Key(u"Right"_s), Key(u"Delete"_s)},
         .after = {u"a[]|b"_s, u"c[%2]d"_s},
         .anchor = 6,
         .modified = true},
        // Shift+Up from column 9 of a longer track leaves the anchor past this track's end.
        {.name = "DeleteWithAnAnchorPastTheEnd",
         .song = {u"abcd"_s, Notes(10)},
         .inputs = EditInputs{Key(u"Down"_s)} + Keys(u"Right"_s, 9) +
                   EditInputs{Key(u"Shift+Up"_s), Key(u"Shift+Left"_s), Key(u"Shift+Left"_s),
                              Key(u"Delete"_s)},
         .after = {u"ab|"_s, Notes(10)},
         .anchor = 2,
         .modified = true},
        {.name = "ANoteGoesInBeforeTheCursorOverASelection",
         .song = {u"abc"_s},
         .inputs = {Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), Type(u"x"_s)},
         .after = {u"abx|c"_s},
         .anchor = 3,
         .modified = true},
        {.name = "TypingOverASelectionMadeLeftwardsCollapsesIt",
         .song = {u"ab"_s},
         .inputs = Keys(u"Right"_s, 2) + Keys(u"Shift+Left"_s, 2) + EditInputs{Type(u"c"_s)},
         .after = {u"c|ab"_s},
         .anchor = 1,
         .modified = true},
        {.name = "EveryNoteCharacter",
         .song = {},
         .inputs = {Type(u"ozalAX-/"_s)},
         .after = {u"ozalAX-/|"_s},
         .anchor = 8,
         .modified = true},
        {.name = "TypingNotesInsertsThemBeforeTheCursor",
         .song = {u"x"_s},
         .inputs = {Type(u"ab-/"_s)},
         .after = {u"ab-/|x"_s},
         .anchor = 4,
         .modified = true},
        {.name = "TypingANonNoteInsertsNothingButCollapses",
         .song = {u"abc"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 2) + EditInputs{Type(u"m1Y"_s)},
         .after = {u"a|bc"_s},
         .anchor = 1},
        {.name = "TypingANonNoteCollapsesASelectionMadeRightwards",
         .song = {u"abc"_s},
         .inputs = {Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), Type(u"m1"_s)},
         .after = {u"ab|c"_s},
         .anchor = 2},
        {.name = "ANoteWhereOtherTracksHoldEventsGetsAFillerBeforeIt",
         .song = {u"[%1]"_s, u"[%2]"_s},
         .inputs = {Type(u"a"_s)},
         .after = {u"[]a|[%1]"_s, u"[%2]"_s},
         .anchor = 6,
         .modified = true},
        {.name = "ATypedNoteTakesTheFillerThatStoodAloneInItsSlot",
         .song = {u"[]y"_s, u"[%1]x"_s},
         .inputs = {Type(u"a"_s)},
         .after = {u"[]a|y"_s, u"[%1]x"_s},
         .anchor = 6,
         .modified = true},
    };
    // The table is built at the first call and lives until the program ends, so a reference or
    // pointer to one of its scenarios stays valid. The other scenario functions work the same way.
    return k;
}

// The view keeping the cursor in sight: steps of 20 columns and 5 tracks in a view of 40
// columns and 10 rows; Insert is a key that types nothing.
const std::vector<EditScenario>& ScrollScenarios() {
    // Left and right are judged by the column before the key, up and down by the track after it.
    // Forty Rights end at column 40 without a scroll, since the last one began at 39, the last
    // column in sight; the forty-first begins at 40 and moves the view to 20. Ten Downs reach
    // track 10, below rows 0 to 9, and the view moves to 5 at once. Steps repeat until the cursor
    // shows: with the thumb at 30 and the cursor at column 5, the view goes 30, 10, then 0 rather
    // than -10. A column is 10 pixels wide and a track 24 high, so 800 by 120 shows 80 columns and
    // 5 tracks.
    static const std::vector<EditScenario> k = {
        {.name = "AKeyScrollsLeftToTheCursor",
         .song = {u"abcdefghij"_s},
         .inputs = Keys(u"Right"_s, 8) + EditInputs{HThumb(25), Key(u"Insert"_s)},
         .after = {u"abcdefgh|ij"_s},
         .anchor = 8,
         .firstCol = 5},
        {.name = "ScrollingLeftIsFlooredAtZero",
         .song = {u"abcde"_s},
         .inputs = Keys(u"Right"_s, 5) + EditInputs{HThumb(30), Key(u"Insert"_s)},
         .after = {u"abcde|"_s},
         .anchor = 5},
        {.name = "AnyKeyScrollsLeftUntilTheCursorColumnShows",
         // To end: the view at 130; Insert then steps back by 20 until column 100 shows.
         .song = {Notes(100)},
         .inputs = {Cmd(ID_MOVE_END), Key(u"Insert"_s)},
         .after = {Notes(100) + u"|"_s},
         .anchor = 100,
         .firstCol = 90,
         .size = QSize(400, 480)},
        {.name = "Column39IsStillInSight",
         .song = {Notes(39) + u"b"_s},
         .inputs = Keys(u"Right"_s, 40),
         .after = {Notes(39) + u"b|"_s},
         .anchor = 40},
        {.name = "Column40ScrollsHalfAScreen",
         .song = {Notes(40) + u"b"_s},
         .inputs = Keys(u"Right"_s, 41),
         .after = {Notes(40) + u"b|"_s},
         .anchor = 41,
         .firstCol = 20},
        {.name = "TheColumnBeforeTheKeyCounts",
         .song = {Notes(40) + u"b"_s},
         .inputs = Keys(u"Right"_s, 40) + EditInputs{Key(u"Left"_s)},
         .after = {Notes(39) + u"|ab"_s},
         .anchor = 39,
         .firstCol = 20},
        {.name = "TypingScrollsRightOnly",
         .song = {Notes(45)},
         .inputs = Keys(u"Right"_s, 45) + EditInputs{HThumb(0), Type(u"b"_s)},
         .after = {Notes(45) + u"b|"_s},
         .anchor = 46,
         .modified = true,
         .firstCol = 20},
        {.name = "TypingPastTheRightEdgeScrollsRight",
         .song = {},
         .inputs = {Type(Notes(23))},
         .after = {Notes(23) + u"|"_s},
         .anchor = 23,
         .modified = true,
         .firstCol = 10,
         .size = QSize(200, 200)},
        {.name = "DownPastTheLastRow",
         .song = {},
         .inputs = Keys(u"Down"_s, 10),
         .after = CursorOnTrack(10),
         .firstTrack = 5},
        {.name = "DownScrollsByHalfTheRows",
         .song = {u"a"_s},
         .inputs = Keys(u"Down"_s, 6),
         .after = {u"a"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"|"_s},
         .firstTrack = 2,
         .size = QSize(800, 120)},
        {.name = "UpAboveTheFirstRow",
         .song = {},
         .inputs = Keys(u"Down"_s, 5) + EditInputs{VThumb(5), Key(u"Up"_s)},
         .after = CursorOnTrack(4)},
        // Too narrow and too low for half a screen: one column and one track a step.
        {.name = "ATinyWindowStepsByOne",
         .song = {u""_s, u""_s, u"abc"_s},
         .inputs = Keys(u"Down"_s, 2) + Keys(u"Right"_s, 3) +
                   EditInputs{HThumb(0), VThumb(0), Key(u"Insert"_s)},
         .after = {u""_s, u""_s, u"abc|"_s},
         .anchor = 3,
         .firstCol = 2,
         .firstTrack = 2,
         .size = QSize(15, 20)},
        {.name = "AWindowOfNoSizeEndsToo",
         .song = {u""_s, u""_s, u"abc"_s},
         .inputs = Keys(u"Down"_s, 2) + Keys(u"Right"_s, 3) +
                   EditInputs{HThumb(0), VThumb(0), Key(u"Insert"_s)},
         .after = {u""_s, u""_s, u"abc|"_s},
         .anchor = 3,
         .firstCol = 3,
         .firstTrack = 2,
         .size = QSize(0, 0)},
        {.name = "ATinyWindowDoesNotHang",
         .song = {u"abcdef"_s},
         .inputs = Keys(u"Right"_s, 5) + EditInputs{Type(u"a"_s), Key(u"Down"_s), Key(u"Down"_s)},
         .after = {u"abcdeaf"_s, u""_s, u"|"_s},
         .modified = true,
         .firstCol = 0,
         .firstTrack = 2,
         .size = QSize(15, 15)},
    };
    return k;
}

// Copy, cut and paste through the clipboard's text.
const std::vector<EditScenario>& ClipboardScenarios() {
    // Paste inserts at the cursor and leaves the anchor's column alone, so after a paste without a
    // selection the pasted run is selected: "ab" pasted into "cd|" gives "cdab|" with anchor 2.
    // Copy then collapses the selection to the cursor, which is why the scenarios ending in a copy
    // after a paste expect the anchor at the cursor. Characters that are no notes are dropped
    // outside brackets: "3=ab[%1]" brings in "ab[%1]". The clipboard member is the text expected
    // at the end, so where Clip sets a text and nothing is copied or cut later, the same text is
    // expected back.
    static const std::vector<EditScenario> k = {
        {.name = "Copy",
         .song = {u"abc"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 3) + EditInputs{Cmd(ID_EDIT_COPY)},
         .after = {u"|abc"_s},
         .clipboard = u"abc"_s},
        {.name = "CopyWritesEventsInTheirFileForm",
         .song = {u"[]x[%8]"_s, u"[%1]y[%2]"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 3) + EditInputs{Cmd(ID_EDIT_COPY)},
         .after = {u"|[]x[%8]"_s, u"[%1]y[%2]"_s},
         .clipboard = u"[]x[%8]"_s},
        {.name = "CopyWithoutSelectionLeavesTheClipboard",
         .song = {u"abc"_s},
         .inputs = {Key(u"Right"_s), Clip(u"keep"_s), Cmd(ID_EDIT_COPY)},
         .after = {u"a|bc"_s},
         .anchor = 1,
         .clipboard = u"keep"_s},
        {.name = "CopyAndCutAreDisabledWithoutSelection",
         .song = {u"abc"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_EDIT_COPY), Cmd(ID_EDIT_CUT)},
         .after = {u"a|bc"_s},
         .anchor = 1},
        {.name = "Cut",
         .song = {u"abcd"_s},
         .inputs = Keys(u"Right"_s, 2) + Keys(u"Shift+Left"_s, 2) + EditInputs{Cmd(ID_EDIT_CUT)},
         .after = {u"|cd"_s},
         .modified = true,
         .clipboard = u"ab"_s},
        {.name = "CutAndPasteElsewhere",
         .song = {u"abcd"_s},
         .inputs =
             Keys(u"Right"_s, 2) + Keys(u"Shift+Left"_s, 2) +
             EditInputs{Cmd(ID_EDIT_CUT), Key(u"Right"_s), Key(u"Right"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"cdab|"_s},
         .anchor = 2,
         .modified = true,
         .clipboard = u"ab"_s},
        {.name = "PasteASongFilesLine",
         .song = {u"xy"_s},
         .inputs = {Key(u"Right"_s), Clip(u"3=ab[%1]"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"xab[%1]|y"_s},
         .anchor = 1,
         .modified = true,
         .clipboard = u"3=ab[%1]"_s},
        {.name = "AnOpenBracketEndsTheText",
         .song = {u"xy"_s},
         .inputs = {Key(u"Right"_s), Clip(u"a[%3:x"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"xa|y"_s},
         .anchor = 1,
         .modified = true,
         .clipboard = u"a[%3:x"_s},
        {.name = "LineBreaksAreSkipped",
         .song = {},
         .inputs = {Clip(u"ab\r\ncd\nef"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"abcdef|"_s},
         .modified = true,
         .clipboard = u"ab\r\ncd\nef"_s},
        {.name = "LineBreaksAmongOtherTracksAreSkipped",
         .song = {u"x"_s, u"y"_s},
         .inputs = {Clip(u"a\r\nb\nc"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"abc|x"_s, u"y"_s},
         .modified = true,
         .clipboard = u"a\r\nb\nc"_s},
        // Inside brackets too: saved, they would cut the track's line short.
        {.name = "LineBreaksInsideAnEventAreSkipped",
         .song = {u"x"_s},
         .inputs = {Clip(u"[%1:a\r\nb]c[%2:\n]"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"[%1:ab]c[%2]|x"_s},
         .modified = true,
         .clipboard = u"[%1:a\r\nb]c[%2:\n]"_s},
        // What the song holds is what Save writes: a character of no code page 932 is "?" at
        // once.
        {.name = "ACharacterTheFileCannotHoldBecomesAQuestionMarkAtOnce",
         .song = {u"x"_s},
         .inputs = {Clip(u"[%1:a\U0001F600b\u2605]c[$7:\uFFFD]"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"[%1:a?b\u2605]c[$7:?]|x"_s},
         .modified = true,
         .clipboard = u"[%1:a\U0001F600b\u2605]c[$7:\uFFFD]"_s},
        {.name = "PasteOfNothingLeavesTheSongUnmodified",
         .song = {u"ab"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"a|b"_s},
         .anchor = 1},
        {.name = "ThePastedRunAndItsFillersCopyBack",
         .song = {u"[%1]"_s, u"[%2]"_s},
         .inputs = {Clip(u"x"_s), Cmd(ID_EDIT_PASTE), Cmd(ID_EDIT_COPY)},
         .after = {u"[]x|[%1]"_s, u"[%2]"_s},
         .anchor = 6,
         .modified = true,
         .clipboard = u"[]x"_s},
        {.name = "CopyAfterAPasteCopiesThePastedTokens",
         .song = {u"x"_s},
         .inputs = {Clip(u"ab"_s), Cmd(ID_EDIT_PASTE), Clip(u"other"_s), Cmd(ID_EDIT_COPY)},
         .after = {u"ab|x"_s},
         .anchor = 2,
         .modified = true,
         .clipboard = u"ab"_s},
        {.name = "PasteIntoASelectionKeepsTheAnchor",
         .song = {u"abc"_s},
         .inputs = Keys(u"Right"_s, 3) + Keys(u"Shift+Left"_s, 2) +
                   EditInputs{Clip(u"xy"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"axy|bc"_s},
         .anchor = 3,
         .modified = true,
         .clipboard = u"xy"_s},
    };
    return k;
}

// The navigation and selection commands.
const std::vector<EditScenario>& NavigationScenarios() {
    // Paging moves cursor and view by the columns in sight, 40 unless a size says otherwise. From
    // column 50 page left reaches 10; from 30 page right would reach 70 but stops at the end, 60.
    // A target inside an event falls back to the event's start: 40 lies within the event at
    // columns 38 to 42, so the cursor stands at 38. The horizontal range ends 30 past the larger
    // of track and view: for "abcd" that is 40 + 30 = 70, and the thumb goes no further than 70 -
    // 40 + 1 = 31. Select page puts the anchor behind "[%8]" and the cursor before "[%9]", so in
    // "ab[%8]cde[%9]f" the anchor is 2 + 5 = 7.
    static const std::vector<EditScenario> k = {
        {.name = "ToStartInAnEmptyTrack",
         .song = {u"abc"_s},
         .inputs = {Key(u"Down"_s), Cmd(ID_MOVE_HOME)},
         .after = {u"abc"_s, u"|"_s}},
        {.name = "ToStart",
         .song = {u"abcd"_s},
         .inputs = {Key(u"Right"_s), Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), HThumb(10),
                    Cmd(ID_MOVE_HOME)},
         .after = {u"|abcd"_s}},
        {.name = "ToStartFromTheEnd",
         .song = {u"abc"_s},
         .inputs = {Cmd(ID_MOVE_END), Cmd(ID_MOVE_HOME)},
         .after = {u"|abc"_s}},
        // The bar's maximum: the visible columns (wider than the track) plus 30; its thumb
        // stays within the range less a page.
        {.name = "ToEndScrollsToTheMaximum",
         .song = {u"abcd"_s},
         .inputs = {Cmd(ID_MOVE_END)},
         .after = {u"abcd|"_s},
         .anchor = 4,
         .firstCol = 70,
         .hScroll = EditScrollRecord{0, 70, 40, 31}},
        {.name = "ToEndThenAKeyScrollsBack",
         .song = {u"abcd"_s},
         .inputs = {Cmd(ID_MOVE_END), Key(u"Insert"_s)},
         .after = {u"abcd|"_s},
         .anchor = 4},
        {.name = "PageLeftAtTheLeftEndMovesTheCursor",
         .song = {Notes(60)},
         .inputs = Keys(u"Right"_s, 50) + EditInputs{HThumb(0), Cmd(ID_MOVE_PAGE_LEFT)},
         .after = {Notes(10) + u"|"_s + Notes(50)},
         .anchor = 10},
        {.name = "PageLeftAtTheLeftEndMovesTheCursorToTheStart",
         .song = {u"abcdefgh"_s},
         .inputs = Keys(u"Right"_s, 5) + EditInputs{Cmd(ID_MOVE_PAGE_LEFT)},
         .after = {u"|abcdefgh"_s},
         .size = QSize(200, 200)},
        {.name = "PageLeftToTheFirstToken",
         .song = {Notes(60)},
         .inputs = Keys(u"Right"_s, 30) + EditInputs{Cmd(ID_MOVE_PAGE_LEFT)},
         .after = {u"|"_s + Notes(60)}},
        {.name = "PageLeftScrolls",
         .song = {Notes(60)},
         .inputs = Keys(u"Right"_s, 50) + EditInputs{HThumb(25), Cmd(ID_MOVE_PAGE_LEFT)},
         .after = {Notes(10) + u"|"_s + Notes(50)},
         .anchor = 10},
        {.name = "PageLeftReadsThePositionTheBarHolds",
         // To end: the view at 130, the bar at 111 (130 - 20 + 1); page left then goes to 91.
         .song = {Notes(100)},
         .inputs = {Cmd(ID_MOVE_END), Cmd(ID_MOVE_PAGE_LEFT)},
         .after = {Notes(80) + u"|"_s + Notes(20)},
         .anchor = 80,
         .firstCol = 91,
         .size = QSize(200, 200),
         .hScroll = EditScrollRecord{0, 130, 20, 91}},
        {.name = "PageRightNearTheEnd",
         .song = {Notes(60)},
         .inputs = Keys(u"Right"_s, 30) + EditInputs{Cmd(ID_MOVE_PAGE_RIGHT)},
         .after = {Notes(60) + u"|"_s},
         .anchor = 60,
         .firstCol = 40},
        {.name = "PageRightNearTheEndGoesToTheEnd",
         .song = {u"abc"_s},
         .inputs = {Cmd(ID_MOVE_PAGE_RIGHT)},
         .after = {u"abc|"_s},
         .anchor = 3,
         .firstCol = 80,
         .size = QSize(800, 480)},
        // The bar holds 80 as 51 (90 - 40 + 1), and the next page starts from there.
        {.name = "PageRightThreeTimes",
         .song = {Notes(60)},
         .inputs = {Cmd(ID_MOVE_PAGE_RIGHT), Cmd(ID_MOVE_PAGE_RIGHT), Cmd(ID_MOVE_PAGE_RIGHT)},
         .after = {Notes(60) + u"|"_s},
         .anchor = 60,
         .firstCol = 90},
        {.name = "PageRightIntoAnEvent",
         .song = {Notes(38) + u"[%1]"_s},
         .inputs = {Cmd(ID_MOVE_PAGE_RIGHT)},
         .after = {Notes(38) + u"|[%1]"_s},
         .anchor = 38,
         .firstCol = 40},
        {.name = "SelectPage",
         .song = {u"ab[%8]cde[%9]f"_s},
         .inputs = Keys(u"Right"_s, 4) + EditInputs{Cmd(ID_SELECT_PAGE)},
         .after = {u"ab[%8]cde|[%9]f"_s},
         .anchor = 7},
        {.name = "SelectPageOnPageBegin",
         .song = {u"a[%8]bc[%9]d"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_SELECT_PAGE)},
         .after = {u"a[%8]bc|[%9]d"_s},
         .anchor = 6},
        {.name = "SelectPageOnPageEnd",
         .song = {u"a[%8]bc[%9]d"_s},
         .inputs = Keys(u"Right"_s, 4) + EditInputs{Cmd(ID_SELECT_PAGE)},
         .after = {u"a[%8]bc|[%9]d"_s},
         .anchor = 6},
        {.name = "SelectPageWithoutMarkers",
         .song = {u"abc"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_SELECT_PAGE)},
         .after = {u"a|bc"_s},
         .anchor = 1},
        {.name = "SelectPageOnPageBeginWithoutPageEndSelectsTheMarker",
         .song = {u"a[%8]b"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_SELECT_PAGE)},
         .after = {u"a|[%8]b"_s},
         .anchor = 6},
        {.name = "SelectPageAtTheEnd",
         .song = {u"[%8]ab"_s},
         .inputs = Keys(u"Right"_s, 3) + EditInputs{Cmd(ID_SELECT_PAGE)},
         .after = {u"[%8]ab|"_s},
         .anchor = 7},
        {.name = "SelectPageAtTheEndSelectsNothing",
         .song = {u"a[%8]b[%9]"_s},
         .inputs = {Cmd(ID_MOVE_END), Cmd(ID_SELECT_PAGE)},
         .after = {u"a[%8]b[%9]|"_s},
         .anchor = 12,
         .firstCol = 70},
        {.name = "SelectAllSelectsTheCursorTrack",
         .song = {u"abc"_s, u"de"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_EDIT_SELECT_ALL)},
         .after = {u"abc|"_s, u"de"_s}},
        {.name = "SelectAllOnAnEmptyTrack",
         .song = {u"abc"_s},
         .inputs = {Key(u"Down"_s), Cmd(ID_EDIT_SELECT_ALL)},
         .after = {u"abc"_s, u"|"_s}},
        {.name = "SelectAllThenCutTheTrack",
         .song = {u"ab"_s, u"cd"_s},
         .inputs = {Key(u"Right"_s), Cmd(ID_EDIT_SELECT_ALL), Cmd(ID_EDIT_CUT)},
         .after = {u"|"_s, u"cd"_s},
         .modified = true,
         .clipboard = u"ab"_s},
    };
    return k;
}

// Undo and redo: the steps, the fillers of other tracks, the cursor, anchor and scroll
// restored, the save point (Save clears the modified flag), the clipboard left alone.
const std::vector<EditScenario>& UndoScenarios() {
    // Undo restores the cursor and anchor as they were before the step, not where later moves left
    // them: "x" typed at column 2, then moves to column 1, then undo gives "ab|cd". The view then
    // scrolls until that cursor shows; for column 100 it goes 0, 20, 40, 60, 80. A save point can
    // be lost: after "ab" is saved and "b" undone, typing "c" drops the step that led to the saved
    // song, so even the empty song counts as modified. In the track lists QStringList(17) is
    // seventeen empty tracks, whereas braces hold the texts themselves, which puts "cd" on track
    // 18.
    static const std::vector<EditScenario> k = {
        {.name = "UndoScrollsLeftToTheRestoredCursor",
         .song = {Notes(100)},
         .inputs = {Type(u"b"_s), Cmd(ID_MOVE_PAGE_RIGHT), Cmd(ID_EDIT_UNDO)},
         .after = {u"|"_s + Notes(100)}},
        {.name = "UndoScrollsBackToTheRestoredCursorInAWideView",
         .song = {Notes(150)},
         .inputs = {Type(u"b"_s), Cmd(ID_MOVE_PAGE_RIGHT), Cmd(ID_EDIT_UNDO)},
         .after = {u"|"_s + Notes(150)},
         .size = QSize(800, 480)},
        {.name = "UndoScrollsRightToTheRestoredCursor",
         .song = {Notes(100)},
         .inputs = {Cmd(ID_MOVE_END), Type(u"b"_s), Cmd(ID_MOVE_HOME), Cmd(ID_EDIT_UNDO)},
         .after = {Notes(100) + u"|"_s},
         .anchor = 100,
         .firstCol = 80},
        {.name = "UndoScrollsDownToTheRestoredTrack",
         .song = QStringList(12) << u"ab"_s,
         .inputs = Keys(u"Down"_s, 12) + EditInputs{Type(u"c"_s)} + Keys(u"Up"_s, 12) +
                   EditInputs{Cmd(ID_EDIT_UNDO)},
         .after = CursorOnTrack(12, u"ab"_s),
         .firstTrack = 5},
        {.name = "UndoScrollsDownToTheRestoredTrackInALowView",
         .song = QStringList{u"ab"_s} + QStringList(17) + QStringList{u"cd"_s},
         .inputs = Keys(u"Down"_s, 18) + EditInputs{Type(u"x"_s)} + Keys(u"Up"_s, 18) +
                   EditInputs{Cmd(ID_EDIT_UNDO)},
         .after = QStringList{u"ab"_s} + QStringList(17) + QStringList{u"|cd"_s},
         .firstTrack = 14,
         .size = QSize(800, 120)},
        // Typed notes are steps of their own.
        {.name = "ThreeNotesTwoUndone",
         .song = {},
         .inputs = {Type(u"abc"_s), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO)},
         .after = {u"a|"_s},
         .anchor = 1,
         .modified = true},
        {.name = "UndoneAndRedone",
         .song = {},
         .inputs = {Type(u"abc"_s), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_REDO)},
         .after = {u"ab|"_s},
         .anchor = 2,
         .modified = true},
        {.name = "CommandsUndoAndRedo",
         .song = {u"ab"_s},
         .inputs = {Type(u"xy"_s), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_REDO)},
         .after = {u"x|ab"_s},
         .anchor = 1,
         .modified = true},
        {.name = "NothingLeftToUndo",
         .song = {u"x"_s},
         .inputs = {Key(u"Right"_s), Type(u"a"_s), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO),
                    Cmd(ID_EDIT_UNDO)},
         .after = {u"x|"_s},
         .anchor = 1},
        {.name = "RedoWithNothingUndoneDoesNothing",
         .song = {u"ab"_s},
         .inputs = {Type(u"x"_s), Cmd(ID_EDIT_REDO), Cmd(ID_EDIT_REDO)},
         .after = {u"x|ab"_s},
         .anchor = 1,
         .modified = true},
        {.name = "ANewStepDropsTheUndoneOnes",
         .song = {},
         .inputs = {Type(u"ab"_s), Cmd(ID_EDIT_UNDO), Type(u"c"_s), Cmd(ID_EDIT_REDO),
                    Cmd(ID_EDIT_REDO)},
         .after = {u"ac|"_s},
         .anchor = 2,
         .modified = true},
        {.name = "PasteUndoneTakesTheFillersOfOtherTracks",
         .song = {u"ab"_s, u"cd"_s},
         .inputs = {Clip(u"[%2]"_s), Cmd(ID_EDIT_PASTE), Cmd(ID_EDIT_UNDO)},
         .after = {u"|ab"_s, u"cd"_s},
         .clipboard = u"[%2]"_s},
        {.name = "PasteRedoneBringsThemBack",
         .song = {u"ab"_s, u"cd"_s},
         .inputs = {Clip(u"[%2]"_s), Cmd(ID_EDIT_PASTE), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_REDO)},
         .after = {u"[%2]|ab"_s, u"[]cd"_s},
         .modified = true,
         .clipboard = u"[%2]"_s},
        {.name = "DeleteOfASelectionUndone",
         .song = {u"abcd"_s},
         .inputs = {Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), Key(u"Delete"_s),
                    Cmd(ID_EDIT_UNDO)},
         .after = {u"ab|cd"_s}},
        {.name = "CutUndoneLeavesTheClipboard",
         .song = {u"abcd"_s},
         .inputs = {Key(u"Right"_s), Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), Cmd(ID_EDIT_CUT),
                    Cmd(ID_EDIT_UNDO)},
         .after = {u"abc|d"_s},
         .anchor = 1,
         .clipboard = u"bc"_s},
        // The save point.
        {.name = "UndoPastTheSavePointMarksModified",
         .song = {},
         .inputs = {Type(u"ab"_s), Cmd(ID_FILE_SAVE), Cmd(ID_EDIT_UNDO)},
         .after = {u"a|"_s},
         .anchor = 1,
         .modified = true},
        {.name = "RedoBackToTheSavePointClearsIt",
         .song = {},
         .inputs = {Type(u"ab"_s), Cmd(ID_FILE_SAVE), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_REDO)},
         .after = {u"ab|"_s},
         .anchor = 2},
        {.name = "UndoBackToASavePoint",
         .song = {},
         .inputs = {Type(u"a"_s), Cmd(ID_FILE_SAVE), Type(u"b"_s), Cmd(ID_EDIT_UNDO)},
         .after = {u"a|"_s},
         .anchor = 1},
        {.name = "ASavePointAmongDroppedStepsIsGone",
         .song = {},
         .inputs = {Type(u"ab"_s), Cmd(ID_FILE_SAVE), Cmd(ID_EDIT_UNDO), Type(u"c"_s),
                    Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO)},
         .after = {u"|"_s},
         .modified = true},
        {.name = "AnInputThatChangesNothingLeavesTheSavePoint",
         .song = {},
         .inputs = {Type(u"a"_s), Cmd(ID_FILE_SAVE), Type(u"?"_s)},
         .after = {u"a|"_s},
         .anchor = 1},
        {.name = "AndUndoAndRedoFindTheSavePointAgain",
         .song = {},
         .inputs = {Type(u"a"_s), Cmd(ID_FILE_SAVE), Type(u"?"_s), Cmd(ID_EDIT_UNDO),
                    Cmd(ID_EDIT_REDO)},
         .after = {u"a|"_s},
         .anchor = 1},
        // Moving the cursor is no step.
        {.name = "UndoAfterMovingPutsTheCursorBack",
         .song = {u"abcd"_s},
         .inputs = Keys(u"Right"_s, 2) + EditInputs{Type(u"x"_s)} + Keys(u"Left"_s, 3) +
                   EditInputs{Key(u"Right"_s), Cmd(ID_EDIT_UNDO)},
         .after = {u"ab|cd"_s},
         .anchor = 2},
    };
    return k;
}

// Typed, then saved: the song as its file holds it, and an input to follow.
static const EditInputs kSaved = {Type(u"a"_s), Cmd(ID_FILE_SAVE)};

// Tests the modified flag apart from the song's text: inputs that change nothing must leave it as
// it was, whether clear or set; a real change sets it; and undo or redo recomputes it from the
// distance to the save point. Most scenarios start from kSaved, which turns "b" into a saved "a|b"
// with the cursor at column 1.
const std::vector<EditScenario>& ModifiedScenarios() {
    // kSaved is copied into the scenarios at the first call, so it must be initialized by then: do
    // not call this function from the initializer of a global in another source file. In the redo
    // scenario the "m" between undo and redo is deliberate. It is no note, so it records no step
    // and the undone "c" can still be redone, giving "ac|b"; a real note there would have dropped
    // it. The filler scenario ends at anchor 5 because the filler that comes back takes five
    // columns and the cursor stands behind it.
    static const std::vector<EditScenario> k = {
        // Nothing changes: the saved song stays unmodified.
        {.name = "EnterTabAndEscapeLeaveASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Key(u"Enter"_s), Key(u"Tab"_s), Key(u"Escape"_s)},
         .after = {u"a|b"_s},
         .anchor = 1},
        {.name = "LettersOutsideTheNoteAlphabetLeaveASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Type(u"mnYZ1?"_s)},
         .after = {u"a|b"_s},
         .anchor = 1},
        {.name = "DeleteAtTheEndLeavesASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Key(u"Right"_s), Key(u"Delete"_s)},
         .after = {u"ab|"_s},
         .anchor = 2},
        {.name = "BackspaceAtColumnZeroLeavesASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Key(u"Left"_s), Key(u"Backspace"_s)},
         .after = {u"|ab"_s}},
        {.name = "AnEmptyPasteLeavesASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Cmd(ID_EDIT_PASTE)},
         .after = {u"a|b"_s},
         .anchor = 1},
        {.name = "APasteOfNoTokenLeavesASavedSong",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Clip(u"12=+ mn\r\n"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"a|b"_s},
         .anchor = 1,
         .clipboard = u"12=+ mn\r\n"_s},
        // The realignment puts the filler back: the lists changed, the song did not.
        {.name = "DeletingAFillerThatComesBackLeavesASavedSong",
         .song = {u"[]b"_s, u"[%1]c"_s},
         .inputs = {Key(u"Right"_s), Type(u"a"_s), Cmd(ID_FILE_SAVE), Cmd(ID_MOVE_HOME),
                    Key(u"Delete"_s)},
         .after = {u"[]|ab"_s, u"[%1]c"_s},
         .anchor = 5},
        {.name = "MovesAndSelectionsLeaveASavedSong",
         .song = {u"bc"_s},
         .inputs = kSaved + EditInputs{Key(u"Shift+Right"_s), Cmd(ID_EDIT_COPY),
                                       Cmd(ID_EDIT_SELECT_ALL), Cmd(ID_MOVE_HOME)},
         .after = {u"|abc"_s},
         .clipboard = u"b"_s},
        // Nothing changes in a modified song: it stays modified.
        {.name = "AnInputThatChangesNothingLeavesAModifiedSongModified",
         .song = {u"b"_s},
         .inputs = {Type(u"a"_s), Key(u"Enter"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"a|b"_s},
         .anchor = 1,
         .modified = true},
        // A change sets it.
        {.name = "ANoteAfterASaveSetsIt",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Type(u"c"_s)},
         .after = {u"ac|b"_s},
         .anchor = 2,
         .modified = true},
        {.name = "ADeleteAfterASaveSetsIt",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Key(u"Delete"_s)},
         .after = {u"a|"_s},
         .anchor = 1,
         .modified = true},
        {.name = "APasteAfterASaveSetsIt",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Clip(u"[%8]"_s), Cmd(ID_EDIT_PASTE)},
         .after = {u"a[%8]|b"_s},
         .anchor = 1,
         .modified = true,
         .clipboard = u"[%8]"_s},
        // Undo back to the save point clears it, redo away sets it again, also past inputs
        // that changed nothing.
        {.name = "UndoBackToTheSavePointClearsIt",
         .song = {u"b"_s},
         .inputs = kSaved + EditInputs{Type(u"c"_s), Key(u"Escape"_s), Cmd(ID_EDIT_UNDO)},
         .after = {u"a|b"_s},
         .anchor = 1},
        {.name = "RedoAwayFromTheSavePointSetsIt",
         .song = {u"b"_s},
         .inputs =
             kSaved + EditInputs{Type(u"c"_s), Cmd(ID_EDIT_UNDO), Type(u"m"_s), Cmd(ID_EDIT_REDO)},
         .after = {u"ac|b"_s},
         .anchor = 2,
         .modified = true},
        {.name = "UndoToTheOpenedSongClearsIt",
         .song = {u"b"_s},
         .inputs = {Type(u"cd"_s), Key(u"Tab"_s), Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_UNDO)},
         .after = {u"|b"_s}},
    };
    return k;
}

namespace {

// What one way into the event dialog gives, and the song before it; the scenario, then the
// same followed by undo, then by undo and redo, which gives the first again.
struct DialogWay {
    // Used as it is for the first scenario and as the stem of the other two names. The pointer is
    // kept, not the characters, so it has to outlive the table; a string literal does.
    const char* name;
    // The starting song for all three scenarios, each of which plays the inputs afresh from here.
    QStringList song;
    // Must leave the song modified, and its last recorded step must be the one that undone
    // describes, because a single undo is appended to it.
    EditInputs inputs;
    // Expected after the inputs alone, and after the redo too unless redone is set.
    QStringList after;
    // The anchor's column that goes with after. A note counts one column and an event five, so
    // "a[%8]|b" without a selection has 1 + 5 = 6.
    int anchor;
    QStringList undone; // the song after the undo
    // The anchor's column that goes with undone, where the step found it: SpaceInsertsAnEvent goes
    // back from 6 to 1.
    int undoneAnchor;
    // True where an earlier step still stands after the undo. In ADoubleClickOnAnEventEditsIt the
    // undo takes back the edit, but the typed "x" remains, so the song still differs from the
    // opened one.
    bool undoneModified = false;
    // After the redo, where it is not after: redo puts the cursor where the step left it,
    // not where a later click put it.
    std::optional<QStringList> redone = std::nullopt;
    // Read only when redone is set; otherwise the redo scenario uses anchor and a value given here
    // has no effect.
    int redoneAnchor = 0;
};

// Appends three scenarios for one way, in the order plain, undone, redone. Writing them from one
// description keeps song and inputs the same in all three, so a difference in the result can come
// only from the undo and redo added at the end.
void AddWay(std::vector<EditScenario>& k, const DialogWay& way) {
    // The names stay for the tests' lifetime.
    static std::deque<std::string> names;
    // Joins the two parts into a lasting string and returns a pointer to its characters. The
    // lambda needs no capture because names is a static local.
    const auto name = [](const char* base, const char* tail) {
        names.push_back(std::string(base) + tail);
        // The pointer stays valid as more names follow: push_back on a deque does not move the
        // elements already there. A vector would move its strings when it grows, and the
        // characters of a short string may be stored inside the string object itself, leaving
        // earlier pointers dangling.
        return names.back().c_str();
    };
    // Wide enough, at 80 columns, that none of these songs scrolls. DoubleClick relies on that, as
    // it works out its position for a view that stands at the start.
    const QSize window(800, 480);
    // The flag is fixed to true, so a way whose inputs leave the song unchanged does not fit here
    // and has to be added to the table directly, as the saved-song scenarios are.
    k.push_back({.name = way.name,
                 .song = way.song,
                 .inputs = way.inputs,
                 .after = way.after,
                 .anchor = way.anchor,
                 .modified = true,
                 .size = window});
    // One undo follows the same inputs. With a single step recorded it leads back to the opened
    // song and the flag is clear; where the inputs made two steps, undoneModified has to be set.
    k.push_back({.name = name(way.name, "Undone"),
                 .song = way.song,
                 .inputs = way.inputs + EditInputs{Cmd(ID_EDIT_UNDO)},
                 .after = way.undone,
                 .anchor = way.undoneAnchor,
                 .modified = way.undoneModified,
                 .size = window});
    // Song and anchor are both chosen by whether redone is set, so they always belong together.
    // For ADoubleClickOnANoteOpensNothing the click left "xa|b" with anchor 2, but the redone step
    // is the typed "x", which ended at "x|ab" with anchor 1. The flag is true again because the
    // redo repeats the change.
    k.push_back({.name = name(way.name, "Redone"),
                 .song = way.song,
                 .inputs = way.inputs + EditInputs{Cmd(ID_EDIT_UNDO), Cmd(ID_EDIT_REDO)},
                 .after = way.redone.value_or(way.after),
                 .anchor = way.redone ? way.redoneAnchor : way.anchor,
                 .modified = true,
                 .size = window});
}

// A left double-click on column c of track t, the view not scrolled.
EditInput DoubleClick(int c, int t) {
    // Each column adds 10 pixels and each track 24. DoubleClick(8, 0) gives "dblclick:117,10": in
    // "x[]a[%1]b" the note takes column 0, the filler 1 to 5, "a" 6 and the event 7 to 11, so
    // column 8 falls inside the event. Counting characters of the text instead of columns would
    // hit the wrong token.
    return Window(QStringLiteral("dblclick:%1,%2").arg(37 + 10 * c).arg(24 * t + 10));
}

} // namespace

// Covers the ways to insert or edit an event through its dialog, each with undo and redo, then two
// inputs through the dialog that must not disturb a saved song.
const std::vector<EditScenario>& DialogUndoScenarios() {
    // The table is filled by a lambda called on the spot, because AddWay adds three entries per
    // call and an initializer list cannot do that. It still runs once, at the first call, and the
    // finished table is const.
    static const std::vector<EditScenario> k = [] {
        std::vector<EditScenario> v;
        // The dialog's answer is itself an input and stands before the key, command or
        // double-click that opens the dialog. In the expected songs kind 1 with number 8 shows up
        // as "[%8]", and kind 2 with number 7 and text 100 as "[$7:100]". The insertion also puts
        // a filler into the other track, "c[]d", which the undo must take away again.
        const EditInput answer = Window(u"event-dialog:ok;kind=1;number=8"_s);
        // Space inserts before the cursor, and its character collapses the selection: redo
        // gives the anchor after the insertion back.
        AddWay(v, {.name = "SpaceInsertsAnEvent",
                   .song = {u"ab"_s, u"cd"_s},
                   .inputs = {Key(u"Right"_s), answer, Key(u"Space"_s)},
                   .after = {u"a[%8]|b"_s, u"c[]d"_s},
                   .anchor = 6,
                   .undone = {u"a|b"_s, u"cd"_s},
                   .undoneAnchor = 1});
        // The menu item and the tool bar button run the command: the anchor stays, and the
        // new event shows selected.
        AddWay(v, {.name = "TheInsertCommandInsertsAnEvent",
                   .song = {u"ab"_s, u"cd"_s},
                   .inputs = {Key(u"Right"_s), answer, Cmd(ID_INSERT_EVENT)},
                   .after = {u"a[%8]|b"_s, u"c[]d"_s},
                   .anchor = 1,
                   .undone = {u"a|b"_s, u"cd"_s},
                   .undoneAnchor = 1});
        // An edit after a step of its own: undo takes back the edit, not the note.
        AddWay(v, {.name = "ADoubleClickOnAnEventEditsIt",
                   .song = {u"a[%1]b"_s, u"c[%2]d"_s},
                   .inputs = {Type(u"x"_s), Window(u"event-dialog:ok;kind=2;number=7;text=100"_s),
                              DoubleClick(8, 0)},
                   .after = {u"x[]a|[$7:100]b"_s, u"c[%2]d"_s},
                   .anchor = 7,
                   .undone = {u"x[]a|[%1]b"_s, u"c[%2]d"_s},
                   .undoneAnchor = 7,
                   .undoneModified = true});
        // Column 2 lies inside the filler, which takes columns 1 to 5 behind "a". The new event
        // takes the filler's place, so the slots still line up and the other track needs no
        // change. The click puts the cursor before the token, at column 1, and undo leaves it
        // there. No note was typed first, so the undone song is unmodified.
        AddWay(v, {.name = "ADoubleClickOnANullEditsIt",
                   .song = {u"a[]b"_s, u"c[%2]d"_s},
                   .inputs = {answer, DoubleClick(2, 0)},
                   .after = {u"a|[%8]b"_s, u"c[%2]d"_s},
                   .anchor = 1,
                   .undone = {u"a|[]b"_s, u"c[%2]d"_s},
                   .undoneAnchor = 1});
        // No dialog: undo takes back the last step, the note.
        AddWay(v, {.name = "ADoubleClickOnANoteOpensNothing",
                   .song = {u"ab"_s},
                   .inputs = {Type(u"x"_s), DoubleClick(2, 0)},
                   .after = {u"xa|b"_s},
                   .anchor = 2,
                   .undone = {u"|ab"_s},
                   .undoneAnchor = 0,
                   .redone = QStringList{u"x|ab"_s},
                   .redoneAnchor = 1});
        // Inputs through the dialog that change nothing leave a saved song.
        v.push_back(
            {.name = "SpaceThenCancelLeavesASavedSong",
             .song = {u"b"_s},
             .inputs = kSaved + EditInputs{Window(u"event-dialog:cancel"_s), Key(u"Space"_s)},
             .after = {u"a|b"_s},
             .anchor = 1,
             .size = QSize(800, 480)});
        // kSaved types "a" before the event, which then takes columns 1 to 5, so the double-click
        // on column 2 opens it. The answer names no new kind, number or text, and confirming the
        // same event must not count as a change. The click still moves the cursor to column 1.
        v.push_back({.name = "OkInTheEventDialogWithoutAChangeLeavesASavedSong",
                     .song = {u"[%1]b"_s},
                     .inputs = kSaved + EditInputs{Window(u"event-dialog:ok"_s), DoubleClick(2, 0)},
                     .after = {u"a|[%1]b"_s},
                     .anchor = 1,
                     .size = QSize(800, 480)});
        return v;
    }();
    // The scenarios hold pointers into the strings that AddWay keeps. Those strings were
    // constructed while this table was being built, and statics are destroyed in reverse order, so
    // they outlive it.
    return k;
}
