// The parts of the song view's client area that a change of the song (CSongChange) leaves
// different: what a view repaints after an edit instead of the whole.
#pragma once

#include "model/SongChange.h"
#include "platform/draw/DrawTypes.h"
#include "view/ViewGeometry.h"

#include <vector>

// How many columns the ink of a note's glyph may reach beyond its box, either way (a note is
// drawn unclipped): a row repainted from a column starts that far left of it, and a paint of
// part of a row draws the tokens that far beyond the part as well.
int InkReach(const CViewGeometry& g);

// Per changed track its row, from InkReach columns left of the column where it changed to the
// right edge of rcClient (neighbouring rows as one, from the leftmost start); the caret or
// band before and after, when they differ. Each within rcClient; those that lie outside it
// are left out.
std::vector<CRect> ChangedRects(const CSongChange& change, const CViewGeometry& g,
                                const CRect& rcClient);
