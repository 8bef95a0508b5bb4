// Scroll-bar and wheel input of the song view. The pointer's editing is the editing core's
// (edit/SongEditorPointer.cpp).
#include "view/SongViewCore.h"

void CSongViewCore::OnHScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_HORZ, nSBCode, nPos);
    InvalidateView();
}

void CSongViewCore::OnVScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_VERT, nSBCode, nPos);
    InvalidateView();
}

bool CSongViewCore::OnMouseWheel(unsigned nFlags, short zDelta) {
    m_scroll.Wheel(nFlags, zDelta);
    InvalidateView();
    return false;
}
