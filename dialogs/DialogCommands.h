// The view's commands that open the dialogs: the left double-click edits the event at the
// cursor, the insert-event command (32779) inserts one, the song-information command
// (32774) edits the header. Each runs its dialog modally and, on OK, changes the song.
#pragma once

#include "view/ViewHandler.h"

class CZelEditDoc;
class CZelEditViewCore;
class QWidget;

// The dialogs' part of the song view: commands 32779 and 32774 (always enabled) and the left
// double-click. The first click of a double-click has placed the cursor already.
class CZelDialogCommands : public CViewHandler {
public:
    // pParent: the window the dialogs are modal to.
    CZelDialogCommands(CZelEditViewCore& view, QWidget* pParent);

    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    bool OnLButtonDblClk(CPoint point) override;

private:
    CZelEditViewCore& m_view;
    QWidget* m_pParent;
};

// Left double-click: opens the event dialog on the event at the cursor and sets it on OK.
// False, with no dialog, when the cursor stands on a note cell or at the end of its track.
bool EditEventAtCursor(CZelEditDoc& doc, QWidget* pParent);
// Insert-event command: opens the event dialog on a Null event and inserts the result
// before the cursor on OK.
void InsertEvent(CZelEditDoc& doc, QWidget* pParent);
// Song-information command: opens the song info dialog on the header and copies the
// fields back on OK.
void EditSongInfo(CZelEditDoc& doc, QWidget* pParent);
