// Track alignment: Null fillers wherever the k-th tokens of the tracks differ in kind, then
// removal of the slots that hold nothing but Null events.
#include "align/Align.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t KIND_NOTE = 0;
constexpr std::uint8_t KIND_EVENT = 1;

std::uint8_t KindOf(const CZelObj* pObj) {
    return pObj->IsEvent() ? KIND_EVENT : KIND_NOTE;
}

bool IsNull(const CZelObj* pObj) {
    return pObj->m_nType == TYPE_NULL;
}

// Per-slot working vectors. AlignTrack runs after every edit on songs of hundreds of
// thousands of tokens, so they keep their capacity between calls instead of being
// allocated each time. Everything runs on one thread; thread_local only keeps that safe.
struct Scratch {
    std::vector<std::uint8_t> ref;    // AlignTrack: kind per slot of the other tracks
    std::vector<std::uint8_t> newRef; // AlignTrack: the same, grown while walking
    std::vector<std::uint8_t> keep;   // 1 where some track holds a non-Null token
};

Scratch& GetScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// A filler is a plain new token: Null, index 0, empty text.
void InsertFiller(CZelTrack& track, POSITION pos) {
    track.InsertBefore(pos, new CZelObj);
}

// Notes slot k of one track in keep. Every track is walked from slot 0, so k is at most one
// past the slots seen so far.
void Mark(std::vector<std::uint8_t>& keep, std::size_t k, bool bNonNull) {
    if (k == keep.size())
        keep.push_back(0);
    keep[k] |= static_cast<std::uint8_t>(bNonNull);
}

// Removes every slot that keep does not mark, from every track. The alignments mark their
// tracks while they walk them anyway, which spares a counting walk of the whole song.
void RemoveUnmarkedSlots(CZelCode& code, const std::vector<std::uint8_t>& keep) {
    // Only the span between the first and the last removable slot needs another walk.
    const auto first = std::find(keep.begin(), keep.end(), std::uint8_t{0});
    if (first == keep.end())
        return;
    const auto nFirst = static_cast<std::size_t>(first - keep.begin());
    const auto nEnd = static_cast<std::size_t>(
        keep.rend() - std::find(keep.rbegin(), keep.rend(), std::uint8_t{0}));

    for (int t = 0; t < TRACK_COUNT; ++t) {
        CZelTrack& track = code.Track(t);
        const bool bCursorTrack = code.m_Cursor.m_nTrackNo == t;
        std::size_t k = 0;
        for (POSITION p = track.GetHeadPosition(); p && k < nEnd; ++k) {
            const POSITION next = CZelTrack::NextOf(p);
            if (k >= nFirst && !keep[k]) {
                // The cursor goes on to the next token; if that one goes too, this runs
                // again for it on the next step.
                if (bCursorTrack && code.m_Cursor.m_pos == p)
                    code.m_Cursor.m_pos = next;
                track.RemoveAt(p);
            }
            p = next;
        }
    }
}

} // namespace

void AlignAllTracks(CZelCode& code) {
    // One sweep over the slots with one position per track that still reaches the slot.
    // Settling a mixed slot only pushes notes to later slots, never touches earlier ones,
    // so going up slot by slot and settling each mixed slot as it is met gives the same
    // song as repeatedly settling the lowest mixed slot of the whole song.
    struct Walker {
        CZelTrack* pTrack;
        POSITION pos;
    };
    std::array<Walker, TRACK_COUNT> live{};
    std::size_t nLive = 0;
    for (CZelTrack& track : code.m_Track)
        if (!track.IsEmpty())
            live[nLive++] = Walker{&track, track.GetHeadPosition()};

    std::vector<std::uint8_t>& keep = GetScratch().keep;
    keep.clear();
    // A track alone in its slots can never make one mixed.
    while (nLive > 1) {
        bool bEvent = false;
        bool bNote = false;
        for (std::size_t i = 0; i < nLive; ++i) {
            if (live[i].pos->IsEvent())
                bEvent = true;
            else
                bNote = true;
        }
        const bool bMixed = bEvent && bNote;
        bool bNonNull = false;
        std::size_t nKept = 0;
        for (std::size_t i = 0; i < nLive; ++i) {
            Walker w = live[i];
            if (bMixed && w.pos->IsNote()) {
                InsertFiller(*w.pTrack, w.pos); // the note moves on to the next slot
            } else {
                bNonNull = bNonNull || !IsNull(w.pos);
                w.pos = CZelTrack::NextOf(w.pos);
            }
            if (w.pos)
                live[nKept++] = w;
        }
        keep.push_back(static_cast<std::uint8_t>(bNonNull));
        nLive = nKept;
    }
    if (nLive == 1)
        for (POSITION p = live[0].pos; p; p = CZelTrack::NextOf(p))
            keep.push_back(static_cast<std::uint8_t>(!IsNull(p)));
    RemoveUnmarkedSlots(code, keep);
}

void AlignTrack(CZelCode& code, int nTrackNo) {
    Scratch& scratch = GetScratch();
    std::vector<std::uint8_t>& ref = scratch.ref;

    // The reference kinds: slot k takes the kind of the lowest-numbered other track that
    // reaches it. A track only adds the slots beyond those already known; it is entered
    // from its tail so that the part already covered is not walked.
    ref.clear();
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u == nTrackNo)
            continue;
        const CZelTrack& track = code.Track(u);
        const std::size_t nCount = track.GetCount();
        if (nCount <= ref.size())
            continue;
        POSITION p = track.GetTailPosition();
        for (std::size_t k = nCount - 1; k > ref.size(); --k)
            p = CZelTrack::PrevOf(p);
        for (; p; p = CZelTrack::NextOf(p))
            ref.push_back(KindOf(p));
    }

    // The edited track against the reference. An event where the others hold notes adds an
    // event slot to the reference, which the other tracks fill below; the grown reference
    // is written to a second vector so that the additions cost nothing extra.
    CZelTrack& edited = code.Track(nTrackNo);
    std::vector<std::uint8_t>& newRef = scratch.newRef;
    newRef.clear();
    std::size_t k = 0;
    POSITION p = edited.GetHeadPosition();
    while (p && k < ref.size()) {
        const std::uint8_t nKind = KindOf(p);
        if (nKind == ref[k]) {
            newRef.push_back(nKind);
            ++k;
            p = CZelTrack::NextOf(p);
        } else if (ref[k] == KIND_EVENT) {
            InsertFiller(edited, p); // the same note meets the next reference slot
            newRef.push_back(KIND_EVENT);
            ++k;
        } else {
            newRef.push_back(KIND_EVENT); // the reference's note meets the next token
            p = CZelTrack::NextOf(p);
        }
    }
    newRef.insert(newRef.end(), ref.begin() + static_cast<std::ptrdiff_t>(k), ref.end());

    // The other tracks get a filler before each note that now faces an event slot. Each
    // track is final once walked, so the walk also marks the slots that stay.
    std::vector<std::uint8_t>& keep = scratch.keep;
    keep.clear();
    for (int u = 0; u < TRACK_COUNT; ++u) {
        CZelTrack& track = code.Track(u);
        POSITION q = track.GetHeadPosition();
        std::size_t j = 0;
        if (u != nTrackNo) {
            for (; q && j < newRef.size(); ++j) {
                if (newRef[j] == KIND_EVENT && q->IsNote()) {
                    InsertFiller(track, q);
                    Mark(keep, j, false);
                } else {
                    Mark(keep, j, !IsNull(q));
                    q = CZelTrack::NextOf(q);
                }
            }
        }
        for (; q; q = CZelTrack::NextOf(q), ++j)
            Mark(keep, j, !IsNull(q));
    }
    RemoveUnmarkedSlots(code, keep);
}

void RemoveNullSlots(CZelCode& code) {
    std::vector<std::uint8_t>& keep = GetScratch().keep;
    keep.clear();
    for (const CZelTrack& track : code.m_Track) {
        std::size_t k = 0;
        for (POSITION p = track.GetHeadPosition(); p; p = CZelTrack::NextOf(p), ++k)
            Mark(keep, k, !IsNull(p));
    }
    RemoveUnmarkedSlots(code, keep);
}
