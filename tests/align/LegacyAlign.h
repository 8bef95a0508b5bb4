// The realignment after an edit of one track as it was when it read every track from slot 0:
// the reference the incremental realignment is checked against.
#pragma once

#include "model/ZelCode.h"

namespace legacy {

// Realigns after an edit confined to track nTrackNo, walking every track from its head.
void AlignTrack(CZelCode& code, int nTrackNo);

} // namespace legacy
