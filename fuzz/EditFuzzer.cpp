// Fuzz target: a song opened as the document does, then a script of editing actions replayed
// through CSongEditor on a windowless view that paints (brings its scroll bars up to date)
// after each one, as a window does: arrows with and without Shift, Delete, Backspace, other
// keys, characters, copy, cut, paste of any text, the navigation and selection commands,
// resizing, undo and redo, and the block actions (Alt+Shift+arrows, an Alt+drag, a block on
// the clipboard, 行ごとに貼り付け). After every action the slot rule holds and the cursor is a
// token of its track or its end; an action other than undo and redo adds one step to the
// history at most, and every undo (redo) puts the cursor where it stood before (after) the input
// that made the step. At the end, undoing every step gives the song as opened and redoing every
// step the song after the edits, token by token, and the song saved and opened again gives the
// same tracks. Replay stops once the song passes kMaxTokens: copy and paste double a track with
// each pair, and a few dozen bytes would otherwise make one input run for many seconds.
//
// Input: a song file, a NUL byte, then the script: one byte an action (the high bit holds
// Shift; 120 to 127 in the low bits are the block actions), some followed by bytes of their
// own (see Replay and BlockAction).
#include "fuzz/FuzzSong.h"

#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "model/NoteAlphabet.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "view/SongViewCore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CFuzzView : public CSongViewCore {
public:
    explicit CFuzzView(CZelEditDoc* pDoc) : m_pDoc(pDoc) {}
    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override { return m_rcClient; }
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override { m_bars[nBar].Set(si); }
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return m_bars[nBar].Get(); }
    bool IsShiftDown() const override { return m_bShift; }
    bool IsAltDown() const override { return m_bAlt; }

    CRect m_rcClient{0, 0, 800, 480};
    bool m_bShift = false;
    bool m_bAlt = false;

private:
    CZelEditDoc* m_pDoc;
    CScrollRecord m_bars[2];
};

// Reads the script's bytes; past the end, zeros.
class Script {
public:
    Script(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}
    bool AtEnd() const { return m_nAt >= m_nSize; }
    std::uint8_t Next() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nAt = 0;
};

// The history's action of one script step.
enum class Took { INPUT, UNDO, REDO };

// Blocks over several tracks: Alt+Shift+arrows, an Alt+drag between two points, a block on
// the clipboard (a length, then that many bytes of UTF-8), 行ごとに貼り付け.
void BlockAction(unsigned nOp, Script& script, CFuzzView& view, CSongEditor& editing,
                 CMemoryClipboard& clipboard) {
    static const unsigned kArrows[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    if (nOp < 4) {
        view.m_bShift = view.m_bAlt = true;
        editing.OnKeyDown(kArrows[nOp]);
    } else if (nOp == 4) {
        const CPoint from(script.Next() * 4, script.Next() * 2);
        const CPoint to(script.Next() * 4, script.Next() * 2);
        view.m_bAlt = true;
        editing.OnLButtonDown(from);
        view.m_bAlt = false;
        editing.OnMouseMove(to);
        editing.OnLButtonUp(to);
    } else if (nOp == 5) {
        const std::uint8_t nLength = script.Next();
        QByteArray bytes;
        for (std::uint8_t i = 0; i < nLength && !script.AtEnd(); ++i)
            bytes += static_cast<char>(script.Next());
        clipboard.PutBlock(QString::fromUtf8(bytes));
    } else {
        editing.OnCommand(ID_EDIT_PASTE_ROWS);
    }
    view.m_bShift = view.m_bAlt = false;
}

Took Replay(Script& script, CFuzzView& view, CSongEditor& editing, CMemoryClipboard& clipboard) {
    static const unsigned kKeys[] = {VK_LEFT,   VK_RIGHT, VK_UP,   VK_DOWN,
                                     VK_DELETE, VK_BACK,  VK_SPACE};
    static const unsigned kCommands[] = {ID_EDIT_COPY,       ID_EDIT_CUT,    ID_EDIT_PASTE,
                                         ID_MOVE_HOME,       ID_MOVE_END,    ID_MOVE_PAGE_LEFT,
                                         ID_MOVE_PAGE_RIGHT, ID_SELECT_PAGE, ID_EDIT_SELECT_ALL};
    const std::uint8_t b = script.Next();
    if ((b & 0x7FU) >= 120) {
        BlockAction((b & 0x7FU) - 120, script, view, editing, clipboard);
        view.UpdateScrollBars();
        return Took::INPUT;
    }
    view.m_bShift = (b & 0x80) != 0;
    const unsigned nOp = (b & 0x7FU) % 24U;
    Took took = Took::INPUT;
    if (nOp < 7) {
        editing.OnKeyDown(kKeys[nOp]);
    } else if (nOp < 16) {
        editing.OnCommand(kCommands[nOp - 7]);
    } else if (nOp == 16) {
        editing.OnKeyDown(script.Next()); // any key code
    } else if (nOp == 17) {
        const QString& alphabet = NoteAlphabet();
        editing.OnChar(alphabet[script.Next() % alphabet.size()].unicode());
    } else if (nOp == 18) {
        editing.OnChar(static_cast<unsigned>(script.Next() | script.Next() << 8));
    } else if (nOp == 19) {
        // Text for the clipboard: a length, then that many bytes of UTF-8.
        const std::uint8_t nLength = script.Next();
        QByteArray bytes;
        for (std::uint8_t i = 0; i < nLength && !script.AtEnd(); ++i)
            bytes += static_cast<char>(script.Next());
        clipboard.PutText(QString::fromUtf8(bytes));
    } else if (nOp == 20) {
        // A new client size, 0 to 2040 by 0 to 1020 pixels.
        const int nWidth = script.Next() * 8;
        const int nHeight = script.Next() * 4;
        view.m_rcClient = CRect(0, 0, nWidth, nHeight);
    } else if (nOp == 22) {
        editing.OnCommand(ID_EDIT_UNDO);
        took = Took::UNDO;
    } else if (nOp == 23) {
        editing.OnCommand(ID_EDIT_REDO);
        took = Took::REDO;
    } else {
        // A scroll position, as the scroll bars or the wheel leave it.
        view.ScrollState().ScrollTo(SB_HORZ, script.Next() * 16);
        view.ScrollState().ScrollTo(SB_VERT, script.Next() % TRACK_COUNT);
    }
    view.m_bShift = false;
    view.UpdateScrollBars();
    return took;
}

constexpr std::size_t kMaxTokens = 20000;

std::size_t TokenCount(const CZelCode& code) {
    std::size_t n = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        n += code.TrackLength(t);
    return n;
}

// The cursor before and after the input that made each step of the history.
struct Around {
    TrackPos before;
    TrackPos after;
};

// After an undo (redo) the cursor stands where the step's input found (left) it.
void CheckUndone(const CZelEditDoc& doc, const std::vector<Around>& around) {
    FuzzCheck(doc.m_Code.m_Cursor == around[doc.m_History.GetIndex()].before,
              "undo puts the cursor elsewhere than the input found it");
}

void CheckRedone(const CZelEditDoc& doc, const std::vector<Around>& around) {
    FuzzCheck(doc.m_Code.m_Cursor == around[doc.m_History.GetIndex() - 1].after,
              "redo puts the cursor elsewhere than the input left it");
}

void UndoOne(CSongEditor& editing, const CZelEditDoc& doc, const std::vector<Around>& around) {
    editing.OnCommand(ID_EDIT_UNDO);
    CheckUndone(doc, around);
}

void RedoOne(CSongEditor& editing, const CZelEditDoc& doc, const std::vector<Around>& around) {
    editing.OnCommand(ID_EDIT_REDO);
    CheckRedone(doc, around);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype nul = input.indexOf('\0');
    if (nul < 0)
        return 0;
    CZelEditDoc doc;
    if (!LoadSongBytes(input.first(nul), doc.m_Header, doc.m_Code))
        return 0;
    CZelCode& code = doc.m_Code;
    code.AlignAll();
    code.CursorToStart();
    doc.m_nAnchorCol = 0;

    CFuzzView view(&doc);
    CMemoryClipboard clipboard;
    CSongEditor editing(view, &clipboard);
    view.UpdateScrollBars();
    Script script(data + nul + 1, size - static_cast<std::size_t>(nul) - 1);
    const PlainTracks opened = TokensOf(code);
    const CZelHeader openedHeader = doc.m_Header;
    const CZelHistory& history = doc.m_History;
    std::vector<Around> around;
    std::size_t nTokens = TokenCount(code);
    while (!script.AtEnd() && nTokens <= kMaxTokens) {
        const std::size_t nIndex = history.GetIndex();
        const std::size_t nCount = history.GetCount();
        const TrackPos before = code.m_Cursor;
        const bool bCouldUndo = doc.CanUndo();
        const bool bCouldRedo = doc.CanRedo();
        switch (Replay(script, view, editing, clipboard)) {
        case Took::INPUT:
            if (history.GetIndex() != nIndex) {
                FuzzCheck(history.GetIndex() == nIndex + 1 && history.GetCount() == nIndex + 1,
                          "an input changed the history other than by one new step");
                around.resize(nIndex);
                around.push_back(Around{before, code.m_Cursor});
            }
            break;
        case Took::UNDO:
            if (bCouldUndo)
                CheckUndone(doc, around);
            break;
        case Took::REDO:
            if (bCouldRedo)
                CheckRedone(doc, around);
            break;
        }
        // An input that leaves the history as it was leaves the song as it was (the undo
        // checks at the end hold that): its slots need no new look.
        if (history.GetIndex() != nIndex || history.GetCount() != nCount) {
            CheckAligned(code);
            nTokens = TokenCount(code);
        }
        CheckCursor(code);
    }

    const PlainTracks edited = TokensOf(code);
    const std::size_t nIndex = history.GetIndex();
    // Each state on the way back was checked when the script reached it; the one undo gives
    // back must be that state, which the comparison with the song as opened holds.
    while (doc.CanUndo())
        UndoOne(editing, doc, around);
    FuzzCheck(TokensOf(code) == opened && doc.m_Header == openedHeader,
              "undoing every step does not give the song as opened");
    while (doc.CanRedo())
        RedoOne(editing, doc, around);
    while (history.GetIndex() > nIndex)
        UndoOne(editing, doc, around);
    FuzzCheck(TokensOf(code) == edited, "redoing the steps does not give the edited song");
    FuzzSong reopened;
    FuzzCheck(OpenLikeDocument(SongBytes(doc.m_Header, code), reopened),
              "the edited song was rejected");
    SongSnapshot saved;
    saved.tracks = TrackTexts(code);
    FuzzCheck(Snapshot(reopened).tracks == ThroughCodePage(saved).tracks,
              "the edited song reads back differently");
    return 0;
}
