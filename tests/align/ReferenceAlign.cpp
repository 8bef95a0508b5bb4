// The reference alignment and editing operations on plain vectors (see ReferenceAlign.h).
#include "tests/align/ReferenceAlign.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>

namespace {

using Track = std::vector<CZelObj>;

// Builds a track anew token by token and follows the cursor's token into it.
class TrackBuilder {
public:
    // SIZE_MAX marks a cursor in another track. No token index reaches it, so Take never places
    // the cursor and Finish leaves the song's cursor alone.
    TrackBuilder(const RefSong& song, int nTrackNo)
        : m_nCursor(song.cursor.m_nTrackNo == nTrackNo ? song.cursor.m_nIndex : SIZE_MAX) {}
    // Token i of the old track goes on. The cursor's token, or when that went, the next
    // token that stays, takes the cursor.
    void Take(const CZelObj& obj, std::size_t i) {
        // SIZE_MAX in m_nNewCursor means not placed yet. The test is >= because the cursor's own
        // token may have been skipped: with the cursor on 2 and tokens 0, 1 and 3 taken, token 3
        // gets it, at new index 2. The size must be read before the push to be that token's index.
        if (m_nNewCursor == SIZE_MAX && i >= m_nCursor)
            m_nNewCursor = m_out.size();
        m_out.push_back(obj);
    }
    // Leaves the cursor unplaced, so a filler put before the cursor's token never takes the cursor
    // from it.
    void Filler() { m_out.emplace_back(); }
    // Hands the track over; the cursor there, when it was in this track (the end, when it
    // stood at the old track's end).
    void Finish(Track& track, RefSong& song) {
        if (m_nCursor != SIZE_MAX)
            song.cursor.m_nIndex = m_nNewCursor == SIZE_MAX ? m_out.size() : m_nNewCursor;
        // After the swap a reference to the song's track sees the new tokens, so Finish must
        // follow the last read of the old ones.
        track.swap(m_out);
    }

private:
    std::size_t m_nCursor;
    std::size_t m_nNewCursor = SIZE_MAX;
    Track m_out;
};

std::size_t SlotCount(const RefSong& song) {
    std::size_t n = 0;
    for (const Track& track : song.tracks)
        n = std::max(n, track.size());
    return n;
}

int WidthOf(const RefSong& song, const CZelObj& obj) {
    return obj.IsNote() ? 1 : song.nEventCols;
}

// The walk from the head over columns [lo, hi): it visits every token up to the first one
// ending at or after hi (or the last token) and takes those from the first one ending after
// lo. nFirst > nLast when it takes none.
struct Span {
    // Signed, because an empty track gives nFirst 0 and nLast -1.
    std::ptrdiff_t nFirst;
    std::ptrdiff_t nLast;
};

// With event width 5, the tokens event, note, note end at columns 5, 6 and 7. Columns [5, 6) skip
// the event, since 5 is not past lo, and take just token 1; [3, 6) take the event whole as well.
// With lo below hi, nothing is taken only when the track ends at or before lo, and the span is
// then n, n - 1.
Span SpanOf(const RefSong& song, int lo, int hi) {
    const Track& track = song.CursorTrack();
    const auto n = static_cast<std::ptrdiff_t>(track.size());
    Span span{n, n - 1};
    std::int64_t e = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        e += WidthOf(song, track[static_cast<std::size_t>(i)]);
        if (span.nFirst == n && e > lo)
            span.nFirst = i;
        if (e >= hi) {
            span.nLast = i;
            break;
        }
    }
    return span;
}

} // namespace

void RefRemoveNullSlots(RefSong& song) {
    std::vector<int> nonNull(SlotCount(song), 0);
    for (const Track& track : song.tracks)
        for (std::size_t k = 0; k < track.size(); ++k)
            nonNull[k] += track[k].m_nType != TYPE_NULL ? 1 : 0;
    // The counts are complete before any track shrinks, and they are indexed by old slots. Every
    // track that reaches a slot keeps or drops it alike, so the tracks stay aligned.
    for (int t = 0; t < TRACK_COUNT; ++t) {
        Track& track = song.tracks[static_cast<std::size_t>(t)];
        TrackBuilder out(song, t);
        for (std::size_t k = 0; k < track.size(); ++k)
            if (nonNull[k] > 0)
                out.Take(track[k], k);
        out.Finish(track, song);
    }
}

// Each turn of the loop writes one slot to every unfinished track. For event, note in one track
// and a single note in another, the first turn takes the event and writes a filler beside it, and
// the second pairs the two notes. A mixed slot holds at least one event, which is taken, so each
// turn makes progress.
void RefAlignAllTracks(RefSong& song) {
    std::array<std::size_t, TRACK_COUNT> next{};
    std::vector<TrackBuilder> out;
    for (int t = 0; t < TRACK_COUNT; ++t)
        out.emplace_back(song, t);
    for (;;) {
        bool bAnyEvent = false;
        bool bAllEvents = true;
        bool bAny = false;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
            // A track that has ended has no say in whether the slot is mixed, and gets no filler.
            if (next[u] == song.tracks[u].size())
                continue;
            const bool bEvent = song.tracks[u][next[u]].IsEvent();
            bAny = true;
            bAnyEvent = bAnyEvent || bEvent;
            bAllEvents = bAllEvents && bEvent;
        }
        if (!bAny)
            break;
        const bool bMixed = bAnyEvent && !bAllEvents;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
            if (next[u] == song.tracks[u].size())
                continue;
            const CZelObj& obj = song.tracks[u][next[u]];
            if (bMixed && obj.IsNote()) {
                out[u].Filler(); // the note meets the next slot
            } else {
                out[u].Take(obj, next[u]);
                ++next[u];
            }
        }
    }
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        out[u].Finish(song.tracks[u], song);
    RefRemoveNullSlots(song);
}

void RefAlignAllTracksByPasses(RefSong& song) {
    for (bool bChanged = true; bChanged;) {
        // Counted anew in every pass, as the insertions of the pass before shifted the slots.
        const std::size_t nSlots = SlotCount(song);
        std::vector<int> events(nSlots, 0);
        std::vector<int> reach(nSlots, 0);
        for (const Track& track : song.tracks) {
            for (std::size_t k = 0; k < track.size(); ++k) {
                ++reach[k];
                events[k] += track[k].IsEvent() ? 1 : 0;
            }
        }
        bChanged = false;
        for (int t = 0; t < TRACK_COUNT; ++t) {
            Track& track = song.tracks[static_cast<std::size_t>(t)];
            for (std::size_t k = 0; k < track.size(); ++k) {
                // Mixed: some, but not all, of the tracks reaching this slot hold an event here.
                if (events[k] > 0 && events[k] < reach[k]) {
                    if (track[k].IsNote()) {
                        track.insert(track.begin() + static_cast<std::ptrdiff_t>(k), CZelObj{});
                        // The cursor's token moved up by one; a cursor at the end moves too and
                        // stays at the end.
                        if (song.cursor.m_nTrackNo == t && song.cursor.m_nIndex >= k)
                            ++song.cursor.m_nIndex;
                        bChanged = true;
                    }
                    // A track with an event here stops as well: the slots above may shift once the
                    // notes of this one are moved, so they wait for the next pass.
                    break;
                }
            }
        }
    }
    RefRemoveNullSlots(song);
}

// The other tracks are represented by a single list of kinds, so the walk counts on them being
// aligned with one another before the edit.
void RefAlignTrack(RefSong& song, int nTrackNo) {
    const auto nT = static_cast<std::size_t>(nTrackNo);
    // The reference kinds: slot k is an event slot when the lowest-numbered other track that
    // reaches it holds an event there.
    std::vector<bool> ref;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (u == nT)
            continue;
        // Starts where the known slots end, so a later track only adds slots that no earlier one
        // reached.
        for (std::size_t k = ref.size(); k < song.tracks[u].size(); ++k)
            ref.push_back(song.tracks[u][k].IsEvent());
    }
    // The edited track against them; newRef: the kinds with the event slots it opened.
    std::vector<bool> newRef;
    {
        const Track& edited = song.tracks[nT];
        TrackBuilder out(song, nTrackNo);
        std::size_t i = 0;
        std::size_t k = 0;
        while (i < edited.size() && k < ref.size()) {
            if (ref[k] && edited[i].IsNote()) {
                out.Filler();
                newRef.push_back(true);
                ++k;
            } else if (!ref[k] && edited[i].IsEvent()) {
                // The event goes in while k stays, so the reference's note meets the next token.
                // Reference note, note against event, note, note gives newRef event, note, note,
                // and the others get a filler in slot 0.
                out.Take(edited[i], i);
                newRef.push_back(true); // an event slot before the reference's note
                ++i;
            } else {
                out.Take(edited[i], i);
                newRef.push_back(ref[k]);
                ++i;
                ++k;
            }
        }
        for (; i < edited.size(); ++i)
            out.Take(edited[i], i);
        // Adds something only when the edited track ran out first; the other tracks still need
        // these slots in their walk.
        newRef.insert(newRef.end(), ref.begin() + static_cast<std::ptrdiff_t>(k), ref.end());
        out.Finish(song.tracks[nT], song);
    }
    // The others: a filler wherever an event slot meets one of their notes.
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u == nTrackNo)
            continue;
        Track& track = song.tracks[static_cast<std::size_t>(u)];
        TrackBuilder out(song, u);
        std::size_t q = 0;
        for (std::size_t j = 0; q < track.size() && j < newRef.size(); ++j) {
            if (newRef[j] && track[q].IsNote()) {
                out.Filler();
            } else {
                out.Take(track[q], q);
                ++q;
            }
        }
        for (; q < track.size(); ++q)
            out.Take(track[q], q);
        out.Finish(track, song);
    }
    // Slots can be left with nothing but Nulls, for instance when the edit deleted the one event
    // that Nulls in the other tracks stood beside.
    RefRemoveNullSlots(song);
}

// The tokens must not be a reference to the cursor's own track, as a vector cannot insert a range
// of itself.
void RefInsertAtCursor(RefSong& song, const std::vector<CZelObj>& tokens, bool bRealign) {
    Track& track = song.CursorTrack();
    const std::size_t i = std::min(song.cursor.m_nIndex, track.size());
    track.insert(track.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin(), tokens.end());
    song.cursor.m_nIndex = i + tokens.size();
    if (bRealign)
        RefAlignTrack(song, song.cursor.m_nTrackNo);
}

void RefSetTokenAtCursor(RefSong& song, const CZelObj& obj, bool bRealign) {
    Track& track = song.CursorTrack();
    if (song.cursor.m_nIndex >= track.size())
        return;
    track[song.cursor.m_nIndex] = obj;
    if (bRealign)
        RefAlignTrack(song, song.cursor.m_nTrackNo);
}

void RefDeleteColumns(RefSong& song, int lo, int hi, bool bRealign) {
    Track& track = song.CursorTrack();
    std::size_t& nCursor = song.cursor.m_nIndex;
    if (lo == hi) {
        if (nCursor >= track.size())
            return;
        // The index stays, and so now names the token after the deleted one, or the end.
        track.erase(track.begin() + static_cast<std::ptrdiff_t>(nCursor));
        if (bRealign)
            RefAlignTrack(song, song.cursor.m_nTrackNo);
        return;
    }
    const Span span = SpanOf(song, lo, hi);
    const auto nEnd = static_cast<std::size_t>(span.nLast + 1);
    // Done before the empty-span test, so the cursor moves even when nothing is deleted; it then
    // goes to the track's end.
    if (nCursor < nEnd)
        nCursor = nEnd;
    if (span.nFirst > span.nLast)
        return;
    const auto nFirst = static_cast<std::size_t>(span.nFirst);
    track.erase(track.begin() + span.nFirst, track.begin() + static_cast<std::ptrdiff_t>(nEnd));
    // The cursor is at or after nEnd by now, so this cannot go below zero. Deleting token 1 of
    // three with the cursor on 0 moves it to 2, then back to 1, the old token 2.
    nCursor -= nEnd - nFirst;
    if (bRealign)
        RefAlignTrack(song, song.cursor.m_nTrackNo);
}

void RefMoveCursorLeft(RefSong& song) {
    const std::size_t n = song.CursorTrack().size();
    if (n == 0)
        return;
    if (song.cursor.m_nIndex >= n)
        song.cursor.m_nIndex = n - 1;
    else if (song.cursor.m_nIndex > 0)
        --song.cursor.m_nIndex;
}

QString RefSelectionText(const RefSong& song, int lo, int hi) {
    const Span span = SpanOf(song, lo, hi);
    QString text;
    for (std::ptrdiff_t i = span.nFirst; i <= span.nLast; ++i)
        text += song.CursorTrack()[static_cast<std::size_t>(i)].FormatToken();
    return text;
}

// An index past the end gives the track's full width.
int RefColumnOf(const RefSong& song, int nTrackNo, std::size_t nIndex) {
    const Track& track = song.tracks[static_cast<std::size_t>(nTrackNo)];
    int nCol = 0;
    for (std::size_t i = 0; i < nIndex && i < track.size(); ++i)
        nCol += WidthOf(song, track[i]);
    return nCol;
}

// The first token ending past nCol covers it. For an event of width 5 and a note, column 4 gives
// 0, column 5 gives 1, and column 6 gives 2, the end.
std::size_t RefPositionAt(const RefSong& song, int nTrackNo, int nCol) {
    const Track& track = song.tracks[static_cast<std::size_t>(nTrackNo)];
    if (nCol < 0)
        return 0;
    std::int64_t e = 0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        e += WidthOf(song, track[i]);
        if (nCol < e)
            return i;
    }
    return track.size();
}

RefSong RefFromCode(const CZelCode& code) {
    RefSong song;
    for (int t = 0; t < TRACK_COUNT; ++t)
        song.tracks[static_cast<std::size_t>(t)] = code.Tokens(t);
    song.cursor = code.m_Cursor;
    song.nEventCols = code.m_nEventCols;
    return song;
}

RefSong RefFromState(const std::string& state) {
    const QString text = QString::fromStdString(state);
    // The last '@' starts the cursor part, so token texts may hold that character themselves.
    const qsizetype at = text.lastIndexOf(u'@');
    RefSong song;
    const QStringList lines = text.left(at).split(u'|');
    // Tracks without a line stay empty, and lines beyond TRACK_COUNT are ignored.
    for (qsizetype t = 0; t < lines.size() && t < TRACK_COUNT; ++t)
        SplitTokenLine(lines[t], song.tracks[static_cast<std::size_t>(t)]);
    const QStringList cursor = text.mid(at + 1).split(u':');
    // The text has the track first, while TrackPos takes the index first: "@1:3" is index 3 of
    // track 1. Both numbers must be present.
    song.cursor = TrackPos{static_cast<std::size_t>(cursor[1].toInt()), cursor[0].toInt()};
    return song;
}
