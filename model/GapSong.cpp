// The gap model's song: building from the reader's tracks, the tokens and the grid arithmetic.
#include "model/GapSong.h"

#include "model/NoteAlphabet.h"
#include "model/NumberReading.h"

#include <algorithm>
#include <bit>

// Holds each track as notes and sparse event columns, and turns token indices and grid columns
// into places among them. Tokens enter as appended notes and events; a note closes the run of
// events before it into a column record, and EndBuild closes each track's last run, sizes the
// shared gap table and realigns every gap. The lookups then combine a track's own notes with the
// table's row counts, so they count on a table that matches the tracks. Event texts are kept once
// in m_texts, and an event carries just an index into it.
std::uint32_t CGapSong::TextId(const QString& strText) {
    if (strText.isEmpty())
        return 0;
    auto it = m_textIds.constFind(strText);
    if (it != m_textIds.constEnd())
        return it.value();
    // The id is the slot the text is about to take, so it has to be read before push_back.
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
    return {TYPE_NOTE, 0, NoteText(QChar(c))}; // the alphabet's shared strings
}

void CGapSong::SetEventCols(int nEventCols) {
    // ChangedFrom is measured in grid columns, and a new width moves them; setting the same width
    // again leaves the change marks alone.
    if (nEventCols != m_nEventCols)
        AllChanged();
    m_nEventCols = nEventCols;
}

// Bit p stands for row p: rows Null, control, control give binary 110, which is 6. Rows from 64 on
// have no bit, so a longer column has to be read through NonNullRows instead.
std::uint64_t CGapSong::MaskOf(const Event* pEvents, std::uint32_t nLen) {
    std::uint64_t mask = 0;
    for (std::uint32_t p = 0; p < std::min<std::uint32_t>(nLen, 64); ++p)
        if (pEvents[p].nType != TYPE_NULL)
            mask |= std::uint64_t{1} << p;
    return mask;
}

// The result points into scratch members, m_nMaskWord or m_nonNull, so it holds only until the
// next call: use it up before asking for another column.
const std::uint64_t* CGapSong::NonNullRows(const Track& track, const Column& col) {
    if (col.nLen <= 64) {
        m_nMaskWord = col.nMask;
        return &m_nMaskWord;
    }
    // One word per started 64 rows: 130 rows give (130 + 63) / 64 = 3 words, zeroed first because
    // the loop only sets bits.
    m_nonNull.assign((col.nLen + 63) / 64, 0);
    for (std::uint32_t p = 0; p < col.nLen; ++p)
        if (track.events[col.nFirst + p].nType != TYPE_NULL)
            m_nonNull[p / 64] |= std::uint64_t{1} << (p % 64);
    return m_nonNull.data();
}

// The binary search relies on the columns standing in ascending gap order. Null means the track
// stores nothing in gap g, so the rows there are implied fillers.
const CGapSong::Column* CGapSong::FindColumn(const Track& track, std::size_t g) const {
    auto it = std::lower_bound(track.columns.begin(), track.columns.end(), g,
                               [](const Column& c, std::size_t gap) { return c.nGap < gap; });
    return it != track.columns.end() && it->nGap == g ? &*it : nullptr;
}

// Gap notes.size() is the one after the last note. If the last column belongs to an earlier gap,
// the track ends with its last note and the length is 0.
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
        // Cutting the trimmed Nulls off lets the next run start right behind the stored events, so
        // nFirst of the next column stays correct.
        events.resize(nRunStart + nLen);
        // A run of nothing but plain Nulls before a note shrinks to 0 and leaves no column record.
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
    BeginBuild();
    for (int t = 0; t < GAP_TRACKS; ++t) {
        for (const ZelToken& token : tracks[static_cast<std::size_t>(t)]) {
            if (token.IsNote())
                AppendNote(t, token.m_strText.isEmpty() ? u' ' : token.m_strText[0].unicode());
            else
                AppendEvent(t, MakeEvent(token));
        }
    }
    EndBuild();
}

void CGapSong::BeginBuild() {
    m_table.Clear();
    // Slot 0 has to hold the empty text from the start, since TextId answers 0 for it without
    // looking it up.
    m_texts.assign(1, QString());
    m_textIds.clear();
    for (Track& track : m_tracks)
        track = Track{};
    m_runStarts.fill(0);
    AllChanged();
}

// The column's gap number is the count of notes so far, so this must run before the closing note
// is pushed. With bFinal the trailing Nulls stay, as they are part of the track's length.
void CGapSong::CloseRun(int nTrackNo, bool bFinal) {
    Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    std::size_t& nRunStart = m_runStarts[static_cast<std::size_t>(nTrackNo)];
    auto nLen = static_cast<std::uint32_t>(track.events.size() - nRunStart);
    if (!bFinal) {
        // Before a note, a plain Null at the column's end is a filler.
        while (nLen > 0 && IsPlainNull(track.events[nRunStart + nLen - 1]))
            --nLen;
        track.events.resize(nRunStart + nLen);
    }
    if (nLen > 0)
        track.columns.push_back({static_cast<std::uint32_t>(track.notes.size()), nLen,
                                 static_cast<std::uint32_t>(nRunStart),
                                 MaskOf(track.events.data() + nRunStart, nLen)});
    nRunStart = track.events.size();
}

void CGapSong::AppendTokens(int nTrackNo, QStringView strLine) {
    ScanTokenLine(
        strLine,
        [&](QStringView token) {
            Event event{TYPE_NULL, 0, 0};
            // The character after "[" selects the type. In "[]" that is the "]", so the event
            // stays Null, and for a Null neither number nor text is read.
            const QChar marker = token.size() > 1 ? token[1] : QChar();
            if (marker == u'%')
                event.nType = TYPE_KERNEL;
            else if (marker == u'$')
                event.nType = TYPE_CONTROL;
            else if (marker == u'#')
                event.nType = TYPE_SYSTEM;
            if (event.nType != TYPE_NULL) {
                event.nIndex = ReadNumber(token.mid(2));
                const qsizetype colon = token.indexOf(u':');
                // The value runs up to, not including, the token's "]".
                const qsizetype end = token.size() - 1;
                // For "[%3:ab]" colon is 3 and end is 6, so mid(4, 2) gives "ab". For "[%3:]"
                // colon + 1 equals end and the text stays the empty one.
                if (colon >= 0 && colon + 1 < end)
                    event.nText = TextId(token.mid(colon + 1, end - colon - 1).toString());
            }
            AppendEvent(nTrackNo, event);
        },
        [&](QChar ch) { AppendNote(nTrackNo, ch.unicode()); });
}

void CGapSong::EndBuild(const CProgressRange& progress) {
    std::size_t nMaxNotes = 0;
    for (int t = 0; t < GAP_TRACKS; ++t) {
        CloseRun(t, true);
        nMaxNotes = std::max(nMaxNotes, m_tracks[static_cast<std::size_t>(t)].notes.size());
    }
    // A track of n notes has n + 1 gaps, counting the one after its last note, so the longest
    // track decides the size.
    m_table.EnsureGaps(nMaxNotes + 1);
    AlignBuilt(progress);
    AllChanged();
}

void CGapSong::AlignBuilt(const CProgressRange& progress) {
    // The columns arrive (a tenth of the work), then every gap is realigned.
    const CProgressRange arrive = progress.Part(0, 1, 10);
    const CProgressRange realign = progress.Part(1, 10, 10);
    m_table.BeginBatch();
    for (int t = 0; t < GAP_TRACKS; ++t) {
        const Track& track = m_tracks[static_cast<std::size_t>(t)];
        for (const Column& col : track.columns)
            m_table.AddColumn(col.nGap, t, NonNullRows(track, col), col.nLen);
        arrive.Report(t + 1, GAP_TRACKS);
    }
    // Every track's columns must be in the table before the first RealignGap: a row goes only if
    // no track needs it, which cannot be told from some of them.
    m_table.EndBatch();
    const std::size_t nGaps = m_table.GapCount();
    constexpr std::size_t REPORT_EVERY = 1 << 14;
    BeginRealign();
    for (std::size_t g = 0; g < nGaps; ++g) {
        RealignGap(g, nullptr, nullptr);
        if ((g + 1) % REPORT_EVERY == 0)
            realign.Report(static_cast<qint64>(g + 1), static_cast<qint64>(nGaps));
    }
    EndRealign();
    realign.Report(1, 1);
}

// With 2 notes, 1 row in the gaps before them and a final column of 3, the last gap starts at 2 +
// 1 = 3 and the length is 6.
std::size_t CGapSong::TrackLength(int nTrackNo) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    return static_cast<std::size_t>(GapStart(track.notes.size())) + FinalLength(track);
}

CGapSong::Place CGapSong::Locate(int nTrackNo, std::size_t nIndex) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const std::size_t n = track.notes.size();
    std::int64_t nRowsBefore = 0;
    // A width of 1 per row makes the table's search count tokens instead of grid columns.
    std::size_t g = m_table.LastGapAtOrBefore(static_cast<std::int64_t>(nIndex), 1, nRowsBefore);
    // The table reaches as far as the longest track. A shorter track ends in gap n, so a hit
    // beyond it is pulled back there and the row count taken anew.
    if (g > n) {
        g = n;
        nRowsBefore = m_table.RowsBefore(n);
    }
    const std::int64_t p =
        static_cast<std::int64_t>(nIndex) - static_cast<std::int64_t>(g) - nRowsBefore;
    // The note follows its gap's rows: with 2 rows in gap 0, indices 0 and 1 are rows and index 2
    // is note 0. Gap n has no note, so there p stays a row.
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
    // A row below the stored column, or in a gap without one, is a filler and comes back as a
    // default token.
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
    // A note stands after the rows of its own gap, so these count too; hence RowsBefore of the
    // next gap.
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
    // With width 5, g = 1 and 1 row before it, gap 1 starts at column 6. Column 13 is then offset
    // 7, which is row 7 / 5 = 1, and the index is 2 + 1 = 3.
    const std::int64_t nOffset = nCol - static_cast<std::int64_t>(g) - m_nEventCols * nRowsBefore;
    // The last gap is not padded in this track, so its own stored length counts, not the table's
    // rows.
    const std::int64_t nRows = g < n ? m_table.Rows(g) : FinalLength(track);
    const auto nStart = static_cast<std::size_t>(static_cast<std::int64_t>(g) + nRowsBefore);
    if (nOffset < m_nEventCols * nRows)
        return nStart + static_cast<std::size_t>(nOffset / m_nEventCols);
    if (g < n)
        return nStart + static_cast<std::size_t>(nRows); // the note
    return TrackLength(nTrackNo);
}

// Vectors count by capacity, the room they hold, rather than by the elements in use.
std::size_t CGapSong::MemoryBytes() const {
    std::size_t n = sizeof(*this) + m_table.MemoryBytes();
    for (const Track& track : m_tracks)
        n += track.notes.capacity() * sizeof(char16_t) + track.columns.capacity() * sizeof(Column) +
             track.events.capacity() * sizeof(Event);
    for (const QString& s : m_texts)
        n += static_cast<std::size_t>(s.capacity()) * 2 + 32;
    return n + static_cast<std::size_t>(m_textIds.capacity()) * 48;
}
