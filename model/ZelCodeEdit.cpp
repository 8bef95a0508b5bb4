// Cursor motion, deletion, page selection and selection text on the song body: the editing
// operations under the view's keys, mouse and commands.
//
// A track of a long song holds tens of thousands of tokens. Where the track's summary is at
// hand (it is kept up to date across edits, and every edit's realignment needs it anyway) the
// column walks run over its bytes of kinds instead of chasing the list; the list walks stay
// for tracks without one. Both give the same answers: the column of a token is the count of
// notes before it plus m_nEventCols for each event before it.
#include "model/ZelCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kPageBegin = 8;
constexpr std::uint8_t kPageEnd = 9;

bool IsKernel(const CZelObj* pObj, std::int32_t nIndex) {
    return pObj->m_nType == TYPE_KERNEL && pObj->m_nIndex == nIndex;
}

// The width of a token of the given kind bits.
std::int64_t WidthOfKind(std::uint8_t kind, int nEventCols) {
    return (kind & CZelType::KIND_EVENT) != 0 ? nEventCols : 1;
}

// The tokens a walk from the head over columns [lo, hi) takes, by index: the walk visits
// every token up to and including nLast (the first token ending at or after hi, or the last
// token), and takes those from nFirst on (the first token ending after lo). nFirst is the
// token count when no token is taken; nLast is the count minus one (or -1 for an empty track)
// when no token ends at or after hi.
struct ColumnSpan {
    std::ptrdiff_t nFirst;
    std::ptrdiff_t nLast;
};

ColumnSpan SpanOf(const CZelTrack::Kinds& kinds, int lo, int hi, int nEventCols) {
    const auto n = static_cast<std::ptrdiff_t>(kinds.size());
    ColumnSpan span{n, n - 1};
    std::int64_t e = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        e += WidthOfKind(kinds[static_cast<std::size_t>(i)], nEventCols);
        if (span.nFirst == n && e > lo)
            span.nFirst = i;
        if (e >= hi) {
            span.nLast = i;
            break;
        }
    }
    return span;
}

// The index of pos in the summary; the token count for the end of the track.
std::size_t IndexOf(const CZelTrack::Summary& summary, POSITION pos) {
    if (pos == nullptr)
        return summary.nodes.size();
    std::size_t i = 0;
    const std::size_t n = summary.nodes.size();
    while (i < n && summary.nodes[i] != pos)
        ++i;
    return i;
}

// The column at which the token of index nIndex starts.
int ColumnOfIndex(const CZelTrack::Kinds& kinds, std::size_t nIndex, int nEventCols) {
    std::size_t nEvents = 0;
    for (std::size_t i = 0; i < nIndex; ++i)
        nEvents += (kinds[i] & CZelType::KIND_EVENT) != 0 ? 1U : 0U;
    return static_cast<int>(static_cast<std::int64_t>(nIndex - nEvents) +
                            static_cast<std::int64_t>(nEvents) * nEventCols);
}

} // namespace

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
    // The walk from the head: tokens from nFirst to nLast go; a cursor on any token the walk
    // visits (up to nLast) rides along to the token after nLast.
    const CZelTrack::Summary& summary = track.GetSummary();
    const ColumnSpan span = SpanOf(summary.kinds, lo, hi, m_nEventCols);
    const auto nLast = static_cast<std::size_t>(span.nLast + 1); // one past the last visited
    if (IndexOf(summary, m_Cursor.m_pos) < nLast)
        m_Cursor.m_pos = nLast < summary.nodes.size() ? summary.nodes[nLast] : nullptr;
    if (span.nFirst > span.nLast)
        return;
    thread_local std::vector<CZelTrack::Change> changes;
    changes.clear();
    for (auto i = static_cast<std::size_t>(span.nFirst); i < nLast; ++i)
        changes.push_back({i, 0, true});
    track.ApplyChanges(changes, m_Cursor.m_pos);
}

int CZelCode::SelectPage() {
    int nStart = ColumnOf();
    if (m_Cursor.m_pos == nullptr)
        return nStart;
    const CZelTrack& track = Track(m_Cursor.m_nTrackNo);
    if (track.HasSummary()) {
        // Only tokens of kind "event, not Null" can be markers; the notes are skipped in the
        // bytes without touching the tokens.
        const CZelTrack::Summary& summary = track.GetSummary();
        constexpr std::uint8_t kMarker = CZelType::KIND_EVENT | CZelType::KIND_NON_NULL;
        const std::size_t nCursor = IndexOf(summary, m_Cursor.m_pos);
        for (std::size_t i = nCursor + 1; i-- > 0;) {
            if (summary.kinds[i] == kMarker && IsKernel(summary.nodes[i], kPageBegin)) {
                nStart = ColumnOfIndex(summary.kinds, i, m_nEventCols) + m_nEventCols;
                break;
            }
        }
        for (std::size_t i = nCursor; i < summary.nodes.size(); ++i) {
            if (summary.kinds[i] == kMarker && IsKernel(summary.nodes[i], kPageEnd)) {
                m_Cursor.m_pos = summary.nodes[i];
                break;
            }
        }
        return nStart;
    }
    for (POSITION pos = m_Cursor.m_pos; pos; pos = CZelTrack::PrevOf(pos)) {
        if (IsKernel(pos, kPageBegin)) {
            nStart = ColumnOf(TrackPos{pos, m_Cursor.m_nTrackNo}) + m_nEventCols;
            break;
        }
    }
    for (POSITION pos = m_Cursor.m_pos; pos; pos = CZelTrack::NextOf(pos)) {
        if (IsKernel(pos, kPageEnd)) {
            m_Cursor.m_pos = pos;
            break;
        }
    }
    return nStart;
}

QString CZelCode::SelectionText(int lo, int hi) const {
    std::u16string text;
    const CZelTrack& track = Track(m_Cursor.m_nTrackNo);
    if (track.HasSummary()) {
        const CZelTrack::Summary& summary = track.GetSummary();
        const ColumnSpan span = SpanOf(summary.kinds, lo, hi, m_nEventCols);
        for (std::ptrdiff_t i = span.nFirst; i <= span.nLast; ++i)
            summary.nodes[static_cast<std::size_t>(i)]->AppendTokenTo(text);
    } else {
        std::int64_t e = 0;
        for (POSITION pos = track.GetHeadPosition(); pos; pos = CZelTrack::NextOf(pos)) {
            e += WidthOf(pos);
            if (e > lo)
                pos->AppendTokenTo(text);
            if (e >= hi)
                break;
        }
    }
    return QString::fromStdU16String(text);
}
