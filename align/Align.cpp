// Aligning a song that was just read.
#include "align/Align.h"

void AlignAllTracks(CZelCode& code, const CProgressRange& progress) {
    code.AlignAll(progress);
}
