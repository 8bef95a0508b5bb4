// What opens the dialogs on a song: the view's left double-click edits the event at the
// cursor, the song window's insert-event command (32779) inserts one, its song-information
// command (32774) edits the header. Each runs its dialog modally, modal to pParent, and, on
// OK, changes the song.
#pragma once

class CZelEditDoc;
class QWidget;

// Left double-click: opens the event dialog on the event at the cursor and sets it on OK.
// False, with no dialog, when the cursor stands on a note cell or at the end of its track.
bool EditEventAtCursor(CZelEditDoc& doc, QWidget* pParent);
// Insert-event command: opens the event dialog on a Null event and inserts the result
// before the cursor on OK.
void InsertEvent(CZelEditDoc& doc, QWidget* pParent);
// Song-information command: opens the song info dialog on the header and copies the
// fields back on OK.
void EditSongInfo(CZelEditDoc& doc, QWidget* pParent);
