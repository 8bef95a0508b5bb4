// The gate of CZelEditDoc: the operations through which every command changes the song, moves
// the cursor or the selection, each doing the whole ritual of a change once.
#include "document/ZelEditDoc.h"

#include <QPointer>

void CZelEditDoc::EditCursorTrack(const std::function<bool(CZelCode&)>& change, Anchor anchor) {
    {
        // BeginStep finishes a pending step first; EndStep follows the history with the
        // modified flag.
        const CStepScope step(*this);
        // Each edit of the track realigns the song as it goes.
        change(m_Code);
        SetAnchor(anchor);
    }
    // One notice to the views, then to the actions: UpdateAllViews ends with AnnounceState.
    UpdateAllViews(nullptr);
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
    if (invertBand)
        invertBand();
    move(m_Code);
    SetAnchor(anchor);
    if (invertBand)
        invertBand();
    switch (notice) {
    case Notice::ALL_VIEWS:
        UpdateAllViews(nullptr);
        break;
    case Notice::OTHER_VIEWS:
        UpdateAllViews(pSender);
        break;
    case Notice::NO_VIEW:
        AnnounceState();
        break;
    }
}

void CZelEditDoc::Select(const std::function<int(CZelCode&)>& select) {
    m_nAnchorCol = select(m_Code);
    m_nAnchorTrack = m_Code.m_Cursor.m_nTrackNo;
    UpdateAllViews(nullptr);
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
