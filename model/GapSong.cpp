// The gap model's song: building from the reader's tracks, the tokens and the grid arithmetic.
#include "model/GapSong.h"

#include <algorithm>
#include <bit>

std::uint32_t CGapSong::TextId(const QString& strText) {
    if (strText.isEmpty())
        return 0;
    auto it = m_textIds.constFind(strText);
    if (it != m_textIds.constEnd())
        return it.value();
    const auto id = static_cast<std::uint32_t>(m_texts.size());
    m_texts.push_back(strText);
    m_textIds.insert(strText, id);
    return id;
}

CGapSong::Event CGapSong::MakeEvent(const ZelToken& token) {
    return {token.m_nType, token.m_nIndex, TextId(token.m_strText)};
}

ZelToken CGapSong::TokenOf(const Event& event) const {
    return {event.nType, event.nIndex, m_texts[event.nText]};
}

ZelToken CGapSong::NoteOf(char16_t c) const {
    return {TYPE_NOTE, 0, QString(QChar(c))};
}

std::uint64_t CGapSong::MaskOf(const Event* pEvents, std::uint32_t nLen) {
    std::uint64_t mask = 0;
    for (std::uint32_t p = 0; p < std::min<std::uint32_t>(nLen, 64); ++p)
        if (pEvents[p].nType != TYPE_NULL)
            mask |= std::uint64_t{1} << p;
    return mask;
}

const std::uint64_t* CGapSong::NonNullRows(const Track& track, const Column& col) {
    if (col.nLen <= 64) {
        m_nMaskWord = col.nMask;
        return &m_nMaskWord;
    }
    m_nonNull.assign((col.nLen + 63) / 64, 0);
    for (std::uint32_t p = 0; p < col.nLen; ++p)
        if (track.events[col.nFirst + p].nType != TYPE_NULL)
            m_nonNull[p / 64] |= std::uint64_t{1} << (p % 64);
    return m_nonNull.data();
}

const CGapSong::Column* CGapSong::FindColumn(const Track& track, std::size_t g) const {
    auto it = std::lower_bound(track.columns.begin(), track.columns.end(), g,
                               [](const Column& c, std::size_t gap) { return c.nGap < gap; });
    return it != track.columns.end() && it->nGap == g ? &*it : nullptr;
}

std::uint32_t CGapSong::FinalLength(const Track& track) const {
    if (track.columns.empty() || track.columns.back().nGap != track.notes.size())
        return 0;
    return track.columns.back().nLen;
}

void CGapSong::Parse(const std::vector<ZelToken>& tokens, std::size_t ga, bool bFinal,
                     std::vector<char16_t>& notes, std::vector<Column>& columns,
                     std::vector<Event>& events) {
    std::size_t g = ga;
    std::size_t nRunStart = events.size();
    const auto close = [&](bool bLast) {
        auto nLen = static_cast<std::uint32_t>(events.size() - nRunStart);
        if (!(bLast && bFinal)) {
            // Before a note, a plain Null at the column's end is a filler.
            while (nLen > 0 && IsPlainNull(events[nRunStart + nLen - 1]))
                --nLen;
        }
        events.resize(nRunStart + nLen);
        if (nLen > 0)
            columns.push_back({static_cast<std::uint32_t>(g), nLen,
                               static_cast<std::uint32_t>(nRunStart),
                               MaskOf(events.data() + nRunStart, nLen)});
        nRunStart = events.size();
    };
    for (const ZelToken& token : tokens) {
        if (token.IsNote()) {
            close(false);
            notes.push_back(token.m_strText.isEmpty() ? u' ' : token.m_strText[0].unicode());
            ++g;
        } else {
            events.push_back(MakeEvent(token));
        }
    }
    close(true);
}

void CGapSong::Build(const Tracks& tracks) {
    m_table.Clear();
    m_texts.assign(1, QString());
    m_textIds.clear();
    std::size_t nMaxNotes = 0;
    for (int t = 0; t < GAP_TRACKS; ++t) {
        Track& track = m_tracks[static_cast<std::size_t>(t)];
        track = Track{};
        Parse(tracks[static_cast<std::size_t>(t)], 0, true, track.notes, track.columns,
              track.events);
        nMaxNotes = std::max(nMaxNotes, track.notes.size());
    }
    m_table.EnsureGaps(nMaxNotes + 1);
    m_table.BeginBatch();
    for (int t = 0; t < GAP_TRACKS; ++t) {
        const Track& track = m_tracks[static_cast<std::size_t>(t)];
        for (const Column& col : track.columns)
            m_table.AddColumn(col.nGap, t, NonNullRows(track, col), col.nLen);
    }
    m_table.EndBatch();
    std::vector<std::size_t> gaps(m_table.GapCount());
    for (std::size_t g = 0; g < gaps.size(); ++g)
        gaps[g] = g;
    RealignGaps(gaps, nullptr, nullptr);
}

std::size_t CGapSong::TrackLength(int nTrackNo) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    return static_cast<std::size_t>(GapStart(track.notes.size())) + FinalLength(track);
}

CGapSong::Place CGapSong::Locate(int nTrackNo, std::size_t nIndex) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const std::size_t n = track.notes.size();
    std::int64_t nRowsBefore = 0;
    std::size_t g = m_table.LastGapAtOrBefore(static_cast<std::int64_t>(nIndex), 1, nRowsBefore);
    if (g > n) {
        g = n;
        nRowsBefore = m_table.RowsBefore(n);
    }
    const std::int64_t p =
        static_cast<std::int64_t>(nIndex) - static_cast<std::int64_t>(g) - nRowsBefore;
    if (g < n && p == m_table.Rows(g))
        return {g, 0, true};
    return {g, p, false};
}

ZelToken CGapSong::TokenAt(int nTrackNo, std::size_t nIndex) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const Place place = Locate(nTrackNo, nIndex);
    if (place.bNote)
        return NoteOf(track.notes[place.nGap]);
    const Column* pCol = FindColumn(track, place.nGap);
    if (pCol && place.nRow < pCol->nLen)
        return TokenOf(track.events[pCol->nFirst + static_cast<std::size_t>(place.nRow)]);
    return {};
}

std::vector<ZelToken> CGapSong::Tokens(int nTrackNo) const {
    std::vector<ZelToken> out;
    out.reserve(TrackLength(nTrackNo));
    ForEach(nTrackNo, [&out](const ZelToken& token) { out.push_back(token); });
    return out;
}

std::int64_t CGapSong::WidthOfTrack(int nTrackNo) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const std::size_t n = track.notes.size();
    return static_cast<std::int64_t>(n) +
           m_nEventCols * (m_table.RowsBefore(n) + FinalLength(track));
}

std::int64_t CGapSong::ColumnOf(int nTrackNo, std::size_t nIndex) const {
    if (nIndex >= TrackLength(nTrackNo))
        return WidthOfTrack(nTrackNo);
    const Place place = Locate(nTrackNo, nIndex);
    const auto g = static_cast<std::int64_t>(place.nGap);
    if (place.bNote)
        return g + m_nEventCols * m_table.RowsBefore(place.nGap + 1);
    return g + m_nEventCols * (m_table.RowsBefore(place.nGap) + place.nRow);
}

std::size_t CGapSong::PositionAt(int nTrackNo, std::int64_t nCol) const {
    if (nCol < 0)
        return 0;
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const std::size_t n = track.notes.size();
    std::int64_t nRowsBefore = 0;
    std::size_t g = m_table.LastGapAtOrBefore(nCol, m_nEventCols, nRowsBefore);
    if (g > n) {
        g = n;
        nRowsBefore = m_table.RowsBefore(n);
    }
    const std::int64_t nOffset = nCol - static_cast<std::int64_t>(g) - m_nEventCols * nRowsBefore;
    const std::int64_t nRows = g < n ? m_table.Rows(g) : FinalLength(track);
    const auto nStart = static_cast<std::size_t>(static_cast<std::int64_t>(g) + nRowsBefore);
    if (nOffset < m_nEventCols * nRows)
        return nStart + static_cast<std::size_t>(nOffset / m_nEventCols);
    if (g < n)
        return nStart + static_cast<std::size_t>(nRows); // the note
    return TrackLength(nTrackNo);
}

std::size_t CGapSong::MemoryBytes() const {
    std::size_t n = sizeof(*this) + m_table.MemoryBytes();
    for (const Track& track : m_tracks)
        n += track.notes.capacity() * sizeof(char16_t) + track.columns.capacity() * sizeof(Column) +
             track.events.capacity() * sizeof(Event);
    for (const QString& s : m_texts)
        n += static_cast<std::size_t>(s.capacity()) * 2 + 32;
    return n + static_cast<std::size_t>(m_textIds.capacity()) * 48;
}
