// Cursor motion, deletion, page selection and selection text on the song body: the editing
// operations under the view's keys, mouse and commands.
#include "model/ZelCode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kPageBegin = 8;
constexpr std::int32_t kPageEnd = 9;

bool IsKernel(const CZelObj& obj, std::int32_t nIndex) {
    return obj.m_nType == TYPE_KERNEL && obj.m_nIndex == nIndex;
}

} // namespace

void CZelCode::MoveCursorLeft() {
    const std::size_t n = TrackLength(m_Cursor.m_nTrackNo);
    if (n == 0)
        return;
    if (m_Cursor.m_nIndex >= n)
        m_Cursor.m_nIndex = n - 1;
    else if (m_Cursor.m_nIndex > 0)
        --m_Cursor.m_nIndex;
}

void CZelCode::MoveCursorRight() {
    if (m_Cursor.m_nIndex < TrackLength(m_Cursor.m_nTrackNo))
        ++m_Cursor.m_nIndex;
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

CZelCode::ColumnSpan CZelCode::SpanOf(int t, int lo, int hi) const {
    // The walk visits every token up to the first one ending at or after hi (or the last
    // token) and takes those from the first one ending after lo, if it gets there.
    const std::size_t n = TrackLength(t);
    if (n == 0)
        return {0, 0};
    const std::size_t nLast = std::min(m_song.PositionAt(t, std::int64_t{hi} - 1), n - 1);
    const std::size_t nFirst = m_song.PositionAt(t, lo);
    return {nFirst <= nLast ? nFirst : nLast + 1, nLast + 1};
}

void CZelCode::DeleteColumns(int lo, int hi) {
    const std::size_t n = TrackLength(m_Cursor.m_nTrackNo);
    if (lo == hi) {
        if (m_Cursor.m_nIndex >= n)
            return;
        SpliceCursorTrack(m_Cursor.m_nIndex, 1, {}, m_Cursor.m_nIndex);
        return;
    }
    const ColumnSpan span = SpanOf(lo, hi);
    // A cursor on any token the walk visits rides along to the token after the last one.
    std::size_t nCursor = m_Cursor.m_nIndex < span.nEnd ? span.nEnd : m_Cursor.m_nIndex;
    if (span.nFirst >= span.nEnd) {
        m_Cursor.m_nIndex = nCursor;
        return;
    }
    nCursor -= span.nEnd - span.nFirst;
    SpliceCursorTrack(span.nFirst, span.nEnd - span.nFirst, {}, nCursor);
}

int CZelCode::SelectPage() {
    int nStart = ColumnOf();
    const int t = m_Cursor.m_nTrackNo;
    const std::size_t nCursor = m_Cursor.m_nIndex;
    if (nCursor >= TrackLength(t))
        return nStart;
    // The nearest PageBegin at or before the cursor: the last one a walk up to it meets.
    std::size_t i = 0;
    std::size_t nBegin = SIZE_MAX;
    m_song.ForEachFrom(t, 0, [&](const CZelObj& obj) {
        if (IsKernel(obj, kPageBegin))
            nBegin = i;
        return i++ < nCursor;
    });
    if (nBegin != SIZE_MAX)
        nStart = ColumnOf(TrackPos{nBegin, t}) + m_nEventCols;
    i = nCursor;
    m_song.ForEachFrom(t, nCursor, [&](const CZelObj& obj) {
        if (IsKernel(obj, kPageEnd)) {
            m_Cursor.m_nIndex = i;
            return false;
        }
        ++i;
        return true;
    });
    return nStart;
}

CZelCode::PagePlace CZelCode::CursorPage() const {
    // The readout asks on every move: the page starts of a track are found once for each
    // state of the song (fillers are Null events: only stored events can begin a page).
    PageCache& cache = m_pageCache;
    if (cache.nVersion != m_nVersion || cache.nTrackNo != m_Cursor.m_nTrackNo) {
        cache.begins = m_song.FindEvents(m_Cursor.m_nTrackNo, TYPE_KERNEL, kPageBegin);
        cache.nVersion = m_nVersion;
        cache.nTrackNo = m_Cursor.m_nTrackNo;
    }
    PagePlace place;
    place.nPages = static_cast<int>(cache.begins.size());
    if (!CursorAtEnd())
        place.nPage = static_cast<int>(
            std::upper_bound(cache.begins.begin(), cache.begins.end(), m_Cursor.m_nIndex) -
            cache.begins.begin());
    return place;
}

QString CZelCode::SelectionText(int lo, int hi) const {
    std::u16string text;
    const ColumnSpan span = SpanOf(lo, hi);
    std::size_t i = span.nFirst;
    if (i < span.nEnd) {
        m_song.ForEachFrom(m_Cursor.m_nTrackNo, i, [&](const CZelObj& obj) {
            obj.AppendTokenTo(text);
            return ++i < span.nEnd;
        });
    }
    return QString::fromStdU16String(text);
}

void CZelCode::SpliceTracks(const std::vector<CGapSong::Edit>& edits, std::size_t nCursor) {
    ++m_nVersion;
    if (m_pLog == nullptr) {
        m_Cursor.m_nIndex = m_song.SpliceTracks(edits, m_Cursor.m_nTrackNo, nCursor);
        return;
    }
    CGapSong::Step step;
    m_Cursor.m_nIndex = m_song.SpliceTracks(edits, m_Cursor.m_nTrackNo, nCursor, &step);
    if (m_song.StepChanges(step))
        m_pLog->push_back(std::move(step));
    else
        m_song.Undo(step); // as SpliceCursorTrack has it
}

void CZelCode::DeleteBlock(int nTrackLo, int nTrackHi, int lo, int hi) {
    if (lo >= hi)
        return;
    std::vector<CGapSong::Edit> edits;
    std::size_t nCursor = m_Cursor.m_nIndex;
    for (int t = nTrackLo; t <= nTrackHi; ++t) {
        const ColumnSpan span = SpanOf(t, lo, hi);
        if (t == m_Cursor.m_nTrackNo) {
            // As in DeleteColumns: a cursor on a token the walk visits rides to the next one.
            if (nCursor < span.nEnd)
                nCursor = span.nEnd;
            if (span.nFirst < span.nEnd)
                nCursor -= span.nEnd - span.nFirst;
        }
        if (span.nFirst < span.nEnd)
            edits.push_back({t, span.nFirst, span.nEnd - span.nFirst, {}});
    }
    if (edits.empty()) {
        m_Cursor.m_nIndex = nCursor;
        return;
    }
    SpliceTracks(edits, nCursor);
}

QString CZelCode::BlockText(int nTrackLo, int nTrackHi, int lo, int hi) const {
    std::u16string text;
    for (int t = nTrackLo; t <= nTrackHi; ++t) {
        text += QString::number(t).toStdU16String();
        text += u'=';
        const ColumnSpan span = SpanOf(t, lo, hi);
        std::size_t i = span.nFirst;
        if (i < span.nEnd) {
            m_song.ForEachFrom(t, i, [&](const CZelObj& obj) {
                obj.AppendTokenTo(text);
                return ++i < span.nEnd;
            });
        }
        text += u"\r\n";
    }
    return QString::fromStdU16String(text);
}

std::size_t CZelCode::InsertBlockAtCursor(const std::vector<QString>& lines) {
    const int t0 = m_Cursor.m_nTrackNo;
    const int nCol = ColumnOf();
    std::vector<CGapSong::Edit> edits;
    std::size_t nCursor = m_Cursor.m_nIndex;
    std::size_t nLeftOut = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k >= static_cast<std::size_t>(TRACK_COUNT - t0)) {
            ++nLeftOut;
            continue;
        }
        CGapSong::Edit edit;
        edit.nTrackNo = t0 + static_cast<int>(k);
        SplitTokenLine(lines[k], edit.tokens);
        if (edit.tokens.empty())
            continue;
        // The cursor's column starts a token in every track that reaches it, the same slot.
        edit.nIndex = k == 0 ? std::min(m_Cursor.m_nIndex, TrackLength(t0))
                             : m_song.PositionAt(edit.nTrackNo, nCol);
        if (k == 0)
            nCursor = edit.nIndex + edit.tokens.size();
        edits.push_back(std::move(edit));
    }
    if (!edits.empty())
        SpliceTracks(edits, nCursor);
    return nLeftOut;
}
