// The gate of CZelEditDoc: the operations through which every command changes the song, moves
// the cursor or the selection, each doing the whole ritual of a change once.
#include "document/ZelEditDoc.h"

#include <QPointer>

CSongCaret CZelEditDoc::Caret() const {
    return CSongCaret{m_Code.m_Cursor.m_nTrackNo, m_Code.ColumnOf(), m_nAnchorCol, HasBlock()};
}

void CZelEditDoc::UpdateViewsAfter(CViewBase* pSender, const CSongCaret& before) {
    CSongChange change;
    change.m_nFromCol = m_Code.TakeChangedFrom();
    change.m_before = before;
    change.m_after = Caret();
    // A block's band lies in several rows: the views repaint whole when one stood or stands.
    if (change.m_before.m_bBlock || change.m_after.m_bBlock) {
        UpdateAllViews(pSender);
        return;
    }
    const CSongUpdateHint hint(change);
    UpdateAllViews(pSender, &hint);
}

void CZelEditDoc::EditCursorTrack(const std::function<bool(CZelCode&)>& change, Anchor anchor) {
    const CSongCaret before = Caret();
    {
        // BeginStep finishes a pending step first; EndStep follows the history with the
        // modified flag.
        const CStepScope step(*this);
        // Each edit of the track realigns the song as it goes.
        change(m_Code);
        SetAnchor(anchor);
    }
    // One notice to the views, then to the actions: UpdateAllViews ends with AnnounceState.
    UpdateViewsAfter(nullptr, before);
}

void CZelEditDoc::EditInOneStep(const std::function<void()>& input) {
    const QPointer<CZelEditDoc> self(this);
    BeginStep();
    input();
    // The input's modal loop may have closed the song: nothing of it is touched then.
    if (self)
        EndStep();
}

void CZelEditDoc::EditHeader(const std::function<void(CZelHeader&)>& change) {
    {
        const CStepScope step(*this);
        change(m_Header);
    }
    AnnounceState();
}

void CZelEditDoc::MoveCursor(const std::function<void(CZelCode&)>& move, Anchor anchor,
                             Notice notice, CViewBase* pSender, const BandInverter& invertBand) {
    // A move records nothing and changes no track: a pending step stays pending.
    const CSongCaret before = Caret();
    if (invertBand)
        invertBand();
    move(m_Code);
    SetAnchor(anchor);
    if (invertBand)
        invertBand();
    switch (notice) {
    case Notice::ALL_VIEWS:
        UpdateViewsAfter(nullptr, before);
        break;
    case Notice::OTHER_VIEWS:
        UpdateViewsAfter(pSender, before);
        break;
    case Notice::NO_VIEW:
        AnnounceState();
        break;
    }
}

void CZelEditDoc::Select(const std::function<int(CZelCode&)>& select) {
    const CSongCaret before = Caret();
    m_nAnchorCol = select(m_Code);
    m_nAnchorTrack = m_Code.m_Cursor.m_nTrackNo;
    UpdateViewsAfter(nullptr, before);
}

void CZelEditDoc::EditBlock(const std::function<std::optional<CAnchorAt>(CZelCode&)>& change) {
    {
        const CStepScope step(*this);
        // The tracks are edited together and realigned once (CZelCode::SpliceTracks).
        const std::optional<CAnchorAt> at = change(m_Code);
        if (at) {
            m_nAnchorTrack = at->nTrack;
            m_nAnchorCol = at->nCol;
        } else {
            SetAnchor(Anchor::COLLAPSE);
        }
    }
    m_Code.TakeChangedFrom(); // repainted whole
    UpdateAllViews(nullptr);
}

void CZelEditDoc::SetAnchor(Anchor anchor) {
    switch (anchor) {
    case Anchor::COLLAPSE:
        m_nAnchorCol = m_Code.ColumnOf();
        m_nAnchorTrack = m_Code.m_Cursor.m_nTrackNo;
        break;
    case Anchor::KEEP:
        m_nAnchorTrack = m_Code.m_Cursor.m_nTrackNo;
        break;
    case Anchor::BLOCK:
        break;
    }
}
