// The texts that say where the cursor stands and what it stands on: the status bar's readout
// and message, and what a screen reader reads for the grid.
#pragma once

#include <QString>

struct CPoint;
struct CViewGeometry;

class CZelEditDoc;

// "トラック %1  列 %2  位置 %3  ページ %4/%5": the cursor's track label, column, token number in
// its track counting from 1 (its length + 1 at the end), and its song page among the pages of
// its track as the page selection finds them ("-" for a track without pages, "-/%5" where the
// cursor is in none); with a selection "  選択 %6列" follows (the selected columns).
QString CursorReadout(const CZelEditDoc& doc);
// The event at the cursor in one line of the event dialog's texts; "" on a note cell and at the
// end of the track.
QString CursorEventLine(const CZelEditDoc& doc);
// What a screen reader reads at the cursor: the token (a note's character, or the event's token
// text, name and value); "" at the end of the track.
QString CursorSpokenToken(const CZelEditDoc& doc);
// The tooltip of the event whose box holds a point of the grid: the event dialog's texts, one
// part a line; "" over a note cell, a filler, a track's end, the labels and below the rows.
QString EventTipAt(const CZelEditDoc& doc, const CViewGeometry& g, CPoint point);
