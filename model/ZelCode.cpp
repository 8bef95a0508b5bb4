// Column arithmetic and insertion at the cursor.
#include "model/ZelCode.h"

#include "model/NoteAlphabet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

int CZelCode::ColumnOf(const TrackPos& pos) const {
    const CZelTrack& track = Track(pos.m_nTrackNo);
    if (pos.m_pos == nullptr)
        return WidthOfTrack(pos.m_nTrackNo);
    ColumnCache& cache = m_columnCache;
    if (cache.pTrack == &track && cache.pos == pos.m_pos && cache.nVersion == track.GetVersion() &&
        cache.nKinds == CZelType::KindChanges() && cache.nEventCols == m_nEventCols)
        return cache.nCol;
    int col = 0;
    if (track.HasSummary()) {
        // Counting in the summary spares the walk.
        const CZelTrack::Summary& summary = track.GetSummary();
        const auto end = std::find(summary.nodes.begin(), summary.nodes.end(), pos.m_pos);
        const auto nTokens = static_cast<std::size_t>(end - summary.nodes.begin());
        std::size_t nEvents = 0;
        for (std::size_t i = 0; i < nTokens; ++i)
            nEvents += CZelTrack::EventOf(summary.kinds[i]);
        col = static_cast<int>(static_cast<std::int64_t>(nTokens - nEvents) +
                               static_cast<std::int64_t>(nEvents) * m_nEventCols);
    } else {
        for (POSITION p = track.GetHeadPosition(); p && p != pos.m_pos; p = CZelTrack::NextOf(p))
            col += WidthOf(p);
    }
    cache = ColumnCache{&track,       pos.m_pos, track.GetVersion(), CZelType::KindChanges(),
                        m_nEventCols, col};
    return col;
}

int CZelCode::WidthOfTrack(int nTrackNo) const {
    const CZelTrack& track = Track(nTrackNo);
    const std::size_t nEvents = track.GetEventCount();
    return static_cast<int>(static_cast<std::int64_t>(track.GetCount() - nEvents) +
                            static_cast<std::int64_t>(nEvents) * m_nEventCols);
}

std::size_t CZelCode::FirstTokenEndingAfter(int nTrackNo, std::int64_t nCol,
                                            std::int64_t& nStart) const {
    const CZelTrack::Kinds& kinds = Track(nTrackNo).GetSummary().kinds;
    const std::size_t n = kinds.size();
    const std::int64_t nExtra = m_nEventCols - 1; // an event's columns beyond a note's one
    std::int64_t start = 0;
    std::size_t i = 0;
    // Whole blocks that end at or before the column are passed over by counting their
    // events, which the compiler vectorises.
    constexpr std::size_t kBlock = 256;
    for (; i + kBlock <= n; i += kBlock) {
        unsigned nEvents = 0;
        for (std::size_t j = i; j < i + kBlock; ++j)
            nEvents += static_cast<unsigned>(kinds[j]) & CZelType::KIND_EVENT;
        const std::int64_t end =
            start + static_cast<std::int64_t>(kBlock) + std::int64_t{nEvents} * nExtra;
        if (end > nCol)
            break;
        start = end;
    }
    for (; i < n; ++i) {
        const std::int64_t end = start + 1 + ((kinds[i] & CZelType::KIND_EVENT) ? nExtra : 0);
        if (end > nCol)
            break;
        start = end;
    }
    nStart = start;
    return i;
}

void CZelCode::PositionAt(TrackPos& pos, int nCol) const {
    const CZelTrack& track = Track(pos.m_nTrackNo);
    std::int64_t start = 0;
    if (track.HasSummary()) {
        // Moving between tracks asks for a position in a track of tens of thousands of
        // tokens: its bytes of kinds are read instead of the list.
        const CZelTrack::Summary& summary = track.GetSummary();
        for (std::size_t i = 0; i < summary.kinds.size(); ++i) {
            start += (summary.kinds[i] & CZelType::KIND_EVENT) != 0 ? m_nEventCols : 1;
            if (start > nCol) {
                pos.m_pos = summary.nodes[i];
                return;
            }
        }
        pos.m_pos = nullptr;
        return;
    }
    for (POSITION p = track.GetHeadPosition(); p; p = CZelTrack::NextOf(p)) {
        start += WidthOf(p);
        if (start > nCol) {
            pos.m_pos = p;
            return;
        }
    }
    pos.m_pos = nullptr;
}

void CZelCode::InsertObjAtCursor(CZelObj* pObj) {
    CursorTrack().InsertBefore(m_Cursor.m_pos, pObj);
}

namespace {

CZelObj* MakeToken(QStringView strToken) {
    auto* pObj = new CZelObj;
    if (strToken.size() == 1 && strToken.front() != u'[') {
        pObj->m_nType = TYPE_NOTE;
        pObj->m_strText = NoteText(strToken.front());
    } else {
        pObj->ParseToken(strToken);
    }
    return pObj;
}

CZelObj* MakeNote(const QString& strNote) {
    auto* pObj = new CZelObj;
    pObj->m_nType = TYPE_NOTE;
    // Copy-constructed and swapped in: both inline, where assignment is a library call, and
    // a song makes one for every note it reads.
    QString strText(strNote);
    pObj->m_strText.swap(strText);
    return pObj;
}

// Splits a line of token text and hands each new token to emit, in order.
template <typename Emit> void SplitTokens(QStringView strLine, Emit emit) {
    // A song's lines are hundreds of thousands of characters, nearly all ASCII notes: those
    // are looked up in the tables directly.
    const NoteAsciiTables& ascii = NoteAscii();
    const qsizetype n = strLine.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = strLine[i];
        const char16_t u = ch.unicode();
        if (ch == u'[') {
            const qsizetype close = strLine.indexOf(u']', i);
            if (close < 0)
                return; // a "[" without "]" ends the line
            emit(MakeToken(strLine.mid(i, close - i + 1)));
            i = close + 1;
        } else {
            if (u < 128 ? ascii.member[u] : IsNoteChar(ch))
                emit(u < 128 ? MakeNote(ascii.text[u]) : MakeToken(strLine.mid(i, 1)));
            ++i;
        }
    }
}

} // namespace

void CZelCode::InsertAtCursor(QStringView strToken) {
    InsertObjAtCursor(MakeToken(strToken));
}

void CZelCode::AppendTokens(int nTrackNo, QStringView strLine) {
    // Appending keeps the summary up to date token by token.
    CZelTrack& track = Track(nTrackNo);
    SplitTokens(strLine, [&track](CZelObj* pObj) { track.AddTail(pObj); });
}

void CZelCode::InsertTokensAtCursor(QStringView strLine) {
    if (m_Cursor.m_pos == nullptr) {
        AppendTokens(m_Cursor.m_nTrackNo, strLine);
        return;
    }
    CZelTrack& track = CursorTrack();
    // In the middle of a track (a paste) the tokens go in as one run.
    thread_local std::vector<CZelObj*> run;
    run.clear();
    SplitTokens(strLine, [](CZelObj* pObj) { run.push_back(pObj); });
    track.InsertRunBefore(m_Cursor.m_pos, run);
    run.clear();
}

void CZelCode::Clear() {
    for (CZelTrack& track : m_Track)
        track.RemoveAll();
    // The cursor's token is gone with the others.
    m_Cursor.m_pos = nullptr;
}
