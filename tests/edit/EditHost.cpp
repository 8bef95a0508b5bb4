// The windowless song view of the editing tests and the track notation with a cursor.
#include "tests/edit/EditHost.h"

#include "tests/support/TestSupport.h"

namespace {

// Counts the rectangles inverted on it; draws nothing.
class CCountingDC : public CDC {
public:
    explicit CCountingDC(int& nInverts) : m_nInverts(nInverts) {}

protected:
    void DoFillRect(const CRect&, COLORREF) override {}
    int DoDrawText(const QString&, const CRect&, unsigned) override { return 0; }
    void DoTextOut(int, int, const QString&) override {}
    void DoInvertRect(const CRect&) override { ++m_nInverts; }

private:
    int& m_nInverts;
};

} // namespace

CEditHost::CEditHost(CZelEditDoc* pDoc, int nWidth, int nHeight, bool bJoin)
    : m_pDoc(pDoc), m_rcClient(0, 0, nWidth, nHeight), m_bJoined(bJoin) {
    if (m_bJoined)
        m_pDoc->AddView(this);
}

CEditHost::~CEditHost() {
    if (m_bJoined)
        m_pDoc->RemoveView(this);
}

void CEditHost::SetViewScrollInfo(int nBar, const SCROLLINFO& si) {
    m_bars[nBar].Set(si);
}

SCROLLINFO CEditHost::GetViewScrollInfo(int nBar) const {
    return m_bars[nBar].Get();
}

std::unique_ptr<CDC> CEditHost::GetViewDC() {
    if (!m_bWithDC)
        return nullptr;
    return std::make_unique<CCountingDC>(m_nInverts);
}

void CEditHost::OnUpdate(CViewBase*) {
    ++m_nUpdates;
}

void CEditHost::Paint() {
    UpdateScrollBars();
}

void SetSong(CZelCode& code, const QStringList& tracks) {
    code.Clear();
    code.m_Cursor = TrackPos{nullptr, 0};
    int nCursorTrack = -1;
    std::size_t nCursorIndex = 0;
    for (int t = 0; t < tracks.size() && t < TRACK_COUNT; ++t) {
        const QString& text = tracks[t];
        const qsizetype bar = text.indexOf(u'|');
        code.m_Cursor = TrackPos{nullptr, t};
        if (bar < 0) {
            code.InsertTokensAtCursor(text);
            continue;
        }
        code.InsertTokensAtCursor(text.left(bar));
        nCursorTrack = t;
        nCursorIndex = code.Track(t).GetCount();
        code.InsertTokensAtCursor(text.mid(bar + 1));
    }
    code.m_Cursor = TrackPos{code.Track(0).GetHeadPosition(), 0};
    if (nCursorTrack >= 0) {
        POSITION pos = code.Track(nCursorTrack).GetHeadPosition();
        for (std::size_t i = 0; i < nCursorIndex; ++i)
            pos = CZelTrack::NextOf(pos);
        code.m_Cursor = TrackPos{pos, nCursorTrack};
    }
}

QString TrackWithCursor(const CZelCode& code, int nTrackNo) {
    QString text;
    const bool bCursorTrack = code.m_Cursor.m_nTrackNo == nTrackNo;
    for (POSITION pos = code.Track(nTrackNo).GetHeadPosition(); pos; pos = CZelTrack::NextOf(pos)) {
        if (bCursorTrack && pos == code.m_Cursor.m_pos)
            text += u'|';
        text += pos->FormatToken();
    }
    if (bCursorTrack && code.m_Cursor.m_pos == nullptr)
        text += u'|';
    return text;
}

QStringList SongWithCursor(const CZelCode& code) {
    QStringList tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks.push_back(TrackWithCursor(code, t));
    while (!tracks.isEmpty() && tracks.back().isEmpty())
        tracks.pop_back();
    return tracks;
}
