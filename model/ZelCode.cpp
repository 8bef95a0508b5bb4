// Column arithmetic, insertion at the cursor and filling a song.
#include "model/ZelCode.h"

#include "model/NoteAlphabet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

void SplitTokenLine(QStringView strLine, std::vector<CZelObj>& out) {
    const NoteAsciiTables& ascii = NoteAscii();
    ScanTokenLine(
        strLine, [&](QStringView token) { out.push_back(MakeZelObj(token)); },
        [&](QChar ch) {
            const char16_t u = ch.unicode();
            out.push_back(u < 128 ? CZelObj{TYPE_NOTE, 0, ascii.text[u]}
                                  : MakeZelObj(QStringView(&ch, 1)));
        });
}

namespace {

int ToInt(std::int64_t n) {
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

int CZelCode::ColumnOf(const TrackPos& pos) const {
    return ToInt(m_song.ColumnOf(pos.m_nTrackNo, pos.m_nIndex));
}

int CZelCode::WidthOfTrack(int nTrackNo) const {
    // The views ask for every track's width on each key (the scroll range) and each answer is
    // a search in the gap table: it is kept until the song changes.
    WidthCache& cache = m_widths[static_cast<std::size_t>(nTrackNo)];
    if (cache.nVersion != m_nVersion) {
        cache.nWidth = ToInt(m_song.WidthOfTrack(nTrackNo));
        cache.nVersion = m_nVersion;
    }
    return cache.nWidth;
}

std::size_t CZelCode::FirstTokenEndingAfter(int nTrackNo, std::int64_t nCol,
                                            std::int64_t& nStart) const {
    const std::size_t i = m_song.PositionAt(nTrackNo, nCol);
    nStart = m_song.ColumnOf(nTrackNo, i);
    return i;
}

void CZelCode::PositionAt(TrackPos& pos, int nCol) const {
    pos.m_nIndex = m_song.PositionAt(pos.m_nTrackNo, nCol);
}

void CZelCode::SpliceCursorTrack(std::size_t nIndex, std::size_t nRemove,
                                 const std::vector<CZelObj>& tokens, std::size_t nCursor) {
    ++m_nVersion;
    if (m_pLog == nullptr) {
        m_Cursor.m_nIndex = m_song.Splice(m_Cursor.m_nTrackNo, nIndex, nRemove, tokens, nCursor);
        return;
    }
    CGapSong::Step step;
    m_Cursor.m_nIndex = m_song.Splice(m_Cursor.m_nTrackNo, nIndex, nRemove, tokens, nCursor, &step);
    if (m_song.StepChanges(step)) {
        m_pLog->push_back(std::move(step));
        return;
    }
    // An edit the alignment undid (a Null where a filler stands) is no change, but it moved
    // what the song stores, and the records of earlier edits point into that: it is taken
    // back. The cursor stays where the edit left it.
    m_song.Undo(step);
}

void CZelCode::InsertAtCursor(QStringView strToken) {
    InsertAtCursor(MakeZelObj(strToken));
}

void CZelCode::InsertAtCursor(const CZelObj& obj) {
    const std::size_t i = std::min(m_Cursor.m_nIndex, TrackLength(m_Cursor.m_nTrackNo));
    SpliceCursorTrack(i, 0, {obj}, i + 1);
}

void CZelCode::InsertTokensAtCursor(QStringView strLine) {
    thread_local std::vector<CZelObj> run;
    run.clear();
    SplitTokenLine(strLine, run);
    if (run.empty())
        return;
    const std::size_t i = std::min(m_Cursor.m_nIndex, TrackLength(m_Cursor.m_nTrackNo));
    SpliceCursorTrack(i, 0, run, i + run.size());
    run.clear();
}

void CZelCode::SetTokenAtCursor(const CZelObj& obj) {
    if (CursorAtEnd())
        return;
    SpliceCursorTrack(m_Cursor.m_nIndex, 1, {obj}, m_Cursor.m_nIndex);
}

void CZelCode::AppendTokens(int nTrackNo, QStringView strLine) {
    ++m_nVersion;
    if (!m_bBuilding) {
        // Appending to a song that is aligned already starts over from its tracks.
        std::array<std::vector<CZelObj>, TRACK_COUNT> tracks;
        for (int t = 0; t < TRACK_COUNT; ++t)
            tracks[static_cast<std::size_t>(t)] = m_song.Tokens(t);
        m_song.BeginBuild();
        m_bBuilding = true;
        std::u16string text;
        for (int t = 0; t < TRACK_COUNT; ++t) {
            text.clear();
            for (const CZelObj& obj : tracks[static_cast<std::size_t>(t)])
                obj.AppendTokenTo(text);
            m_song.AppendTokens(t, QStringView(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
    m_song.AppendTokens(nTrackNo, strLine);
    if (m_bKeepLines)
        m_linesAsRead[static_cast<std::size_t>(nTrackNo)] += strLine;
}

std::optional<std::vector<CZelObj>> CZelCode::TokensAsRead(int nTrackNo) const {
    if (!m_bKeepLines)
        return std::nullopt;
    std::vector<CZelObj> tokens;
    SplitTokenLine(m_linesAsRead[static_cast<std::size_t>(nTrackNo)], tokens);
    return tokens;
}

void CZelCode::AlignAll(const CProgressRange& progress) {
    ++m_nVersion;
    if (!m_bBuilding) {
        progress.Report(1, 1);
        return; // aligned already
    }
    m_song.EndBuild(progress);
    m_bBuilding = false;
    m_Cursor.m_nIndex = std::min(m_Cursor.m_nIndex, TrackLength(m_Cursor.m_nTrackNo));
}

void CZelCode::Clear() {
    ++m_nVersion;
    for (QString& line : m_linesAsRead)
        line.clear();
    m_song.BeginBuild();
    m_song.EndBuild();
    m_bBuilding = false;
    m_Cursor.m_nIndex = 0;
}

std::array<std::int64_t, TRACK_COUNT> CZelCode::TakeChangedFrom() {
    const std::array<std::int64_t, TRACK_COUNT> changed = m_song.ChangedFrom();
    m_song.ResetChanged();
    return changed;
}
