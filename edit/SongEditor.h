// CSongEditor: the song view's editing core: keyboard and pointer editing, clipboard and
// navigation commands. It knows its view only as the view without a window (CSongViewCore and
// the host hooks it declares), so that every rule runs and is tested without a display. The
// view's window owns it and hands it key-down, character and pointer events and the commands
// the window's route brings to the view.
// The rules live in five files: keys (SongEditorKeys.cpp), the pointer
// (SongEditorPointer.cpp), the clipboard (SongEditorClipboard.cpp), navigation
// (SongEditorNavigation.cpp) and undo (SongEditorUndo.cpp); each hands its change of the song,
// the cursor or the selection to the document's gate (CZelEditDoc::EditCursorTrack,
// MoveCursor, Select), which makes an input that changes the song one step of its history.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/draw/DrawTypes.h"

#include <QString>
#include <functional>

class CClipboard;
class CSongViewCore;
class CZelCode;
class CZelEditDoc;

class CSongEditor {
public:
    // Works in view and on its document; the clipboard is the one in use when null.
    explicit CSongEditor(CSongViewCore& view, CClipboard* pClipboard = nullptr);

    // Keys: arrows (with the Shift rule), Delete, Backspace, Space; every key ends with
    // ScrollCaretIntoView. Always taken.
    bool OnKeyDown(unsigned nChar);
    // Characters: a note character goes in at the cursor; every character collapses the
    // selection. Always taken.
    bool OnChar(unsigned nChar);
    // Scrolls so that column c0 and the cursor's track come into sight.
    void ScrollCaretIntoView(int c0);

    // The pointer (SongEditorPointer.cpp), at points of the client area. The left button
    // places the cursor and the anchor and drags out a selection within the pressed track
    // (with Alt, a block from the press to the pointer); a right double-click selects the page
    // around the point.
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    // Also without a press before it: moves the cursor within its track.
    void OnLButtonUp(CPoint point);
    void OnRButtonDblClk(CPoint point);
    // Between a press of the left button and its release.
    bool IsDragging() const { return m_bDragging; }

    // Copy, cut, paste, to start, to end, page left, page right, select page, select all,
    // undo, redo: false for any other command.
    bool OnCommand(unsigned nID);
    bool OnUpdateCommand(CCmdUI& cmdUI) const;

    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Pastes plain text whose lines are "N=TOKENS" as a block (other lines are skipped).
    void OnEditPasteRows();
    void OnMoveHome();
    void OnMoveEnd();
    void OnMovePageLeft();
    void OnMovePageRight();
    void OnSelectPage();
    void OnEditSelectAll();
    // Undo and redo of the song's last step (the next undone one): tracks, header, cursor and
    // anchor restored, the cursor scrolled into sight, every view repainted.
    void OnEditUndo();
    void OnEditRedo();

    // Puts the tokens overlapping columns [lo, hi) of the cursor's track on the clipboard;
    // with a block, its track lines as a block.
    void CopySelection(int lo, int hi);
    // Replaces the clipboard's content with text; false when it could not.
    bool PutClipboardText(const QString& strText);

private:
    CZelEditDoc* GetDocument() const;
    CClipboard& Clipboard() const;
    // Whether the selection (between the anchor and the cursor column) holds any column.
    bool HasSelection() const;
    // An arrow key: the highlight erased, the move, the Shift rule, the highlight drawn, the
    // other views repainted.
    void MoveCaret(const std::function<void(CZelCode&)>& move);

    // Erases the caret or band, moves the cursor to the pointer (bPlace: into the pointer's
    // track, the selection collapsed; else to its column within the cursor's track, the
    // anchor kept), draws it again and tells the other views.
    void MoveCursorToPointer(CPoint point, bool bPlace);

    // Delete and Backspace: of a block, its columns in each of its tracks; else as in one
    // track.
    void DeleteBlock();
    void DeleteInTrack();
    void BackspaceInTrack();
    // Pastes the "N=TOKENS" lines of text into the cursor's track and those below it, in one
    // step; the status bar tells of lines left out below the last track.
    void PasteBlock(const QString& strText);

    // OnCommand's work, without the announcement.
    bool RunCommand(unsigned nID);
    // Scrolls the view by a scroll code of its horizontal bar and repaints it.
    void ScrollHorz(int nSBCode);

    CSongViewCore& m_view;
    CClipboard* m_pClipboard;
    bool m_bDragging = false;
    bool m_bBlockDrag = false; // the press came with Alt: the drag makes a block
};
