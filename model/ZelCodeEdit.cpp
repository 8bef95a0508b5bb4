// Cursor motion, deletion, page selection and selection text on the song body: the editing
// operations under the view's keys, mouse and commands.
#include "model/ZelCode.h"

void CZelCode::MoveCursorLeft() {
    const CZelTrack& track = CursorTrack();
    if (track.IsEmpty())
        return;
    if (m_Cursor.m_pos == nullptr)
        m_Cursor.m_pos = track.GetTailPosition();
    else if (m_Cursor.m_pos != track.GetHeadPosition())
        m_Cursor.m_pos = CZelTrack::PrevOf(m_Cursor.m_pos);
}

void CZelCode::MoveCursorRight() {
    if (m_Cursor.m_pos != nullptr)
        m_Cursor.m_pos = CZelTrack::NextOf(m_Cursor.m_pos);
}

void CZelCode::MoveCursorUp() {
    if (m_Cursor.m_nTrackNo <= 0)
        return;
    const int nCol = ColumnOf();
    --m_Cursor.m_nTrackNo;
    PositionAt(nCol);
}

void CZelCode::MoveCursorDown() {
    if (m_Cursor.m_nTrackNo >= TRACK_COUNT - 1)
        return;
    const int nCol = ColumnOf();
    ++m_Cursor.m_nTrackNo;
    PositionAt(nCol);
}

void CZelCode::DeleteColumns(int lo, int hi) {
    CZelTrack& track = CursorTrack();
    if (lo == hi) {
        if (track.IsEmpty() || m_Cursor.m_pos == nullptr)
            return;
        POSITION pos = m_Cursor.m_pos;
        m_Cursor.m_pos = CZelTrack::NextOf(pos);
        track.RemoveAt(pos);
        return;
    }
    int e = 0;
    POSITION pos = track.GetHeadPosition();
    while (pos) {
        POSITION next = CZelTrack::NextOf(pos);
        e += WidthOf(pos);
        if (pos == m_Cursor.m_pos)
            m_Cursor.m_pos = next;
        if (e > lo)
            track.RemoveAt(pos);
        if (e >= hi)
            break;
        pos = next;
    }
}

int CZelCode::SelectPage() {
    int nStart = ColumnOf();
    if (m_Cursor.m_pos == nullptr)
        return nStart;
    for (POSITION pos = m_Cursor.m_pos; pos; pos = CZelTrack::PrevOf(pos)) {
        if (pos->m_nType == TYPE_KERNEL && pos->m_nIndex == 8) {
            nStart = ColumnOf(TrackPos{pos, m_Cursor.m_nTrackNo}) + m_nEventCols;
            break;
        }
    }
    for (POSITION pos = m_Cursor.m_pos; pos; pos = CZelTrack::NextOf(pos)) {
        if (pos->m_nType == TYPE_KERNEL && pos->m_nIndex == 9) {
            m_Cursor.m_pos = pos;
            break;
        }
    }
    return nStart;
}

QString CZelCode::SelectionText(int lo, int hi) const {
    QString strText;
    int e = 0;
    for (POSITION pos = Track(m_Cursor.m_nTrackNo).GetHeadPosition(); pos;
         pos = CZelTrack::NextOf(pos)) {
        e += WidthOf(pos);
        if (e > lo)
            strText += pos->FormatToken();
        if (e >= hi)
            break;
    }
    return strText;
}
