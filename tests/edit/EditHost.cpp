// The windowless song view of the editing tests and the track notation with a cursor.
#include "tests/edit/EditHost.h"

#include "tests/support/TestSupport.h"

#include <vector>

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
    // Refers to the host's m_nInverts, so the count adds up over every surface GetViewDC hands
    // out; a surface must not outlive its host.
    int& m_nInverts;
};

} // namespace

CEditHost::CEditHost(CZelEditDoc* pDoc, int nWidth, int nHeight, bool bJoin)
    : m_pDoc(pDoc), m_rcClient(0, 0, nWidth, nHeight), m_bJoined(bJoin) {
    if (m_bJoined)
        m_pDoc->AddView(this);
}

CEditHost::~CEditHost() {
    // Undoes the constructor's AddView, so the document must outlive a joined host.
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

namespace {

// Whether a token keeps its place through alignment: everything but a plain Null, which
// alignment may add or take away.
bool Keeps(const CZelObj& obj) {
    return !obj.IsPlainNull();
}

} // namespace

void SetSong(CZelCode& code, const QStringList& tracks) {
    // The song is filled as the reader fills it, so it stands aligned.
    code.Clear();
    int nCursorTrack = -1;
    std::vector<CZelObj> before; // the cursor track's tokens before "|", as written
    for (int t = 0; t < tracks.size() && t < TRACK_COUNT; ++t) {
        QString text = tracks[t];
        const qsizetype bar = text.indexOf(u'|');
        if (bar >= 0) {
            nCursorTrack = t;
            SplitTokenLine(QStringView(text).left(bar), before);
            text.remove(bar, 1);
        }
        code.AppendTokens(t, text);
    }
    code.AlignAll();
    code.CursorToStart();
    if (nCursorTrack < 0)
        return;
    // The cursor stands before the same token as in the text: after as many tokens that
    // alignment keeps, then as many plain Nulls as the text has there (when the track holds
    // that many before its next kept token).
    std::size_t nKept = 0;
    std::size_t nNulls = 0;
    for (const CZelObj& obj : before) {
        if (Keeps(obj)) {
            ++nKept;
            nNulls = 0;
        } else {
            ++nNulls;
        }
    }
    const std::vector<CZelObj> tokens = code.Tokens(nCursorTrack);
    std::size_t i = 0;
    for (std::size_t nSeen = 0; nSeen < nKept && i < tokens.size(); ++i)
        if (Keeps(tokens[i]))
            ++nSeen;
    for (; nNulls > 0 && i < tokens.size() && !Keeps(tokens[i]); --nNulls)
        ++i;
    code.m_Cursor = TrackPos{i, nCursorTrack};
}

QString TrackWithCursor(const CZelCode& code, int nTrackNo) {
    QString text;
    const bool bCursorTrack = code.m_Cursor.m_nTrackNo == nTrackNo;
    std::size_t i = 0;
    code.ForEach(nTrackNo, [&](const CZelObj& obj) {
        if (bCursorTrack && i == code.m_Cursor.m_nIndex)
            text += u'|';
        text += obj.FormatToken();
        ++i;
    });
    if (bCursorTrack && code.m_Cursor.m_nIndex >= i)
        text += u'|';
    return text;
}

QStringList SongWithCursor(const CZelCode& code) {
    QStringList tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks.push_back(TrackWithCursor(code, t));
    // Only trailing empties go, so list indexes still equal track numbers, and an empty track
    // holding the cursor stays as "|".
    while (!tracks.isEmpty() && tracks.back().isEmpty())
        tracks.pop_back();
    return tracks;
}
