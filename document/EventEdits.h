// What the dialogs' OK does to a song: the event at the cursor set, a new event inserted
// before the cursor, the song information copied into the header. They are edits of the
// document's, through its gate, so that they run without a window (the tests' random edits
// run them too).
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <cstdint>
#include <optional>

class CZelEditDoc;

// The event the cursor stands on; none at the end of a track and on a note cell.
std::optional<CZelObj> EventAtCursor(const CZelEditDoc& doc);

// Sets the event at the cursor from the dialog's results, realigns the cursor's track and
// repaints every view; one step of the history when the event changed.
void SetEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                      const QString& strEventValue);
// Inserts a new event before the cursor (at the end when the cursor stands there); the
// cursor keeps its token. Then realigns and repaints; one step of the history.
void InsertEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                         const QString& strEventValue);

// The song information as the dialog edits it.
struct CSongInfo {
    QString strBuilder;
    QString strComment; // lines joined by CR LF
    QString strDevice;
    std::int32_t nTimeBase = 0;
    QString strTitle;
};
CSongInfo SongInfoOf(const CZelEditDoc& doc);
// Copies the five fields into the header, one step of the history when one changed;
// nothing is repainted, since no view shows them.
void ApplySongInfo(CZelEditDoc& doc, const CSongInfo& info);
