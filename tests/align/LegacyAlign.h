// The realignment after an edit of one track as the list-based body planned it, reading every
// track from slot 0: a second reference, on the reference's plain vectors.
#pragma once

#include "tests/align/ReferenceAlign.h"

namespace legacy {

// Realigns after an edit confined to track nTrackNo, walking every track from its head.
void AlignTrack(RefSong& song, int nTrackNo);

} // namespace legacy
