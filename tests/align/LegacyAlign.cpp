// The realignment after an edit of one track as the list-based body planned it, reading every
// track from slot 0: the tracks' kinds (one byte per token), the changes each track needs
// (fillers before a token, the token removed), then the changes applied. Kept, on plain
// vectors, as a second reference beside the walk of ReferenceAlign.
#include "tests/align/LegacyAlign.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace legacy {
namespace {

constexpr std::uint8_t EVENT = 1;
constexpr std::uint8_t NON_NULL = 2;

using Kinds = std::vector<std::uint8_t>;
struct Summary {
    Kinds kinds;
};
using Summaries = std::array<const Summary*, TRACK_COUNT>;

// Fillers to insert before token nIndex (nIndex may be the count: at the end), then the token
// removed when bRemove.
struct Change {
    std::size_t nIndex;
    std::size_t nFillers;
    bool bRemove;
};

// The changes of one track, built in ascending order of token index.
class ChangeList {
public:
    void Clear() { m_changes.clear(); }
    // A filler before token i (fillers before the same token come in a row).
    void Filler(std::size_t i) {
        if (!m_changes.empty() && m_changes.back().nIndex == i && !m_changes.back().bRemove)
            ++m_changes.back().nFillers;
        else
            m_changes.push_back({i, 1, false});
    }
    // Token i goes, after any fillers before it.
    void Remove(std::size_t i) {
        if (!m_changes.empty() && m_changes.back().nIndex == i)
            m_changes.back().bRemove = true;
        else
            m_changes.push_back({i, 0, true});
    }
    const std::vector<Change>& Changes() const { return m_changes; }

private:
    std::vector<Change> m_changes;
};

// Per-slot working vectors and change lists. AlignTrack runs after every edit, so they keep
// their capacity between calls. Everything runs on one thread; thread_local keeps that safe.
struct Scratch {
    std::vector<std::uint8_t> ref;     // event bit of the lowest-numbered track reaching a slot
    std::vector<std::uint8_t> keepRef; // kind bits ORed over the tracks, per reference slot
    std::vector<std::uint8_t> keep;    // kind bits ORed over the tracks, per final slot
    std::vector<std::uint8_t> newRef;  // AlignTrack: the reference as the edited track grew it
    std::vector<std::size_t> inserted; // AlignTrack: reference slots that got an event before
    std::vector<std::size_t> doomed;   // AlignTrack: final slots removed at the end
    std::vector<std::size_t> tFinal;   // AlignTrack: the final slots of the edited track's fillers
    std::vector<std::size_t> slots;    // AlignTrack: the final slots of another track's fillers
    std::array<std::vector<std::size_t>, TRACK_COUNT> uFinal;
    std::array<ChangeList, TRACK_COUNT> changes;
};

Scratch& GetScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// A track's tokens after the fillers, as token indices; a filler is marked by this bit and
// carries the index of the token it stands before.
constexpr std::size_t FILLER = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

std::uint8_t KindOf(const CZelObj& obj) {
    return static_cast<std::uint8_t>((obj.IsEvent() ? EVENT : 0) |
                                     (obj.m_nType != TYPE_NULL ? NON_NULL : 0));
}

Summaries GetSummaries(const RefSong& song, std::array<Summary, TRACK_COUNT>& store) {
    Summaries summaries{};
    for (std::size_t t = 0; t < TRACK_COUNT; ++t) {
        store[t].kinds.clear();
        for (const CZelObj& obj : song.tracks[t])
            store[t].kinds.push_back(KindOf(obj));
        summaries[t] = &store[t];
    }
    return summaries;
}

// Applies the changes of one track, in ascending order of index; a cursor on a removed token
// goes to what follows it (a filler inserted there, or the next token).
void ApplyChanges(RefSong& song, int nTrackNo, const std::vector<Change>& changes) {
    std::vector<CZelObj>& track = song.tracks[static_cast<std::size_t>(nTrackNo)];
    const bool bCursor = song.cursor.m_nTrackNo == nTrackNo;
    const std::size_t nCursor = song.cursor.m_nIndex;
    bool bPending = false;
    std::vector<CZelObj> out;
    auto change = changes.begin();
    for (std::size_t i = 0; i <= track.size(); ++i) {
        bool bRemove = false;
        if (change != changes.end() && change->nIndex == i) {
            for (std::size_t f = 0; f < change->nFillers; ++f) {
                if (bPending) {
                    song.cursor.m_nIndex = out.size();
                    bPending = false;
                }
                out.emplace_back();
            }
            bRemove = change->bRemove;
            ++change;
        }
        if (i == track.size())
            break;
        if (bCursor && i == nCursor) {
            if (bRemove)
                bPending = true;
            else
                song.cursor.m_nIndex = out.size();
        } else if (bPending && !bRemove) {
            song.cursor.m_nIndex = out.size();
            bPending = false;
        }
        if (!bRemove)
            out.push_back(track[i]);
    }
    if (bCursor && (bPending || nCursor >= track.size()))
        song.cursor.m_nIndex = out.size();
    track.swap(out);
}

// The reference kinds: slot k takes the event bit of the lowest-numbered track (other than
// nSkip) that reaches it; each track only adds the slots beyond those already known.
void BuildReference(const Summaries& summaries, int nSkip, std::vector<std::uint8_t>& ref) {
    ref.clear();
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u == nSkip)
            continue;
        const Kinds& kinds = summaries[static_cast<std::size_t>(u)]->kinds;
        for (std::size_t k = ref.size(); k < kinds.size(); ++k)
            ref.push_back(kinds[k] & EVENT);
    }
}

// The first slot below n at which the event bits of kinds and ref differ; n when none does.
// Blocks without a difference are passed over whole, which the compiler vectorises.
std::size_t FirstDifference(const std::uint8_t* kinds, const std::uint8_t* ref, std::size_t n) {
    constexpr std::size_t kBlock = 256;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        std::uint8_t diff = 0;
        for (std::size_t j = i; j < i + kBlock; ++j)
            diff |= static_cast<std::uint8_t>(kinds[j] ^ ref[j]);
        if (diff & EVENT)
            break;
    }
    for (; i < n; ++i)
        if ((kinds[i] ^ ref[i]) & EVENT)
            return i;
    return n;
}

void OrInto(std::uint8_t* keep, const std::uint8_t* kinds, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        keep[i] |= kinds[i];
}

void ApplyAll(RefSong& song, Scratch& scratch) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const auto& changes = scratch.changes[static_cast<std::size_t>(t)].Changes();
        if (!changes.empty())
            ApplyChanges(song, t, changes);
    }
}

void ClearChanges(Scratch& scratch) {
    for (ChangeList& list : scratch.changes)
        list.Clear();
}

// The changes of a track whose final tokens are listed: fillers that stay, tokens that go.
void ChangesFromFinal(const std::vector<std::size_t>& final, const std::vector<std::uint8_t>& keep,
                      ChangeList& changes) {
    for (std::size_t j = 0; j < final.size(); ++j) {
        const bool bKept = (keep[j] & NON_NULL) != 0;
        if (final[j] & FILLER) {
            if (bKept)
                changes.Filler(final[j] & ~FILLER);
        } else if (!bKept) {
            changes.Remove(final[j]);
        }
    }
}

} // namespace

void AlignTrack(RefSong& song, int nTrackNo) {
    Scratch& scratch = GetScratch();
    ClearChanges(scratch);
    std::array<Summary, TRACK_COUNT> store;
    const Summaries summaries = GetSummaries(song, store);
    const auto nT = static_cast<std::size_t>(nTrackNo);

    std::vector<std::uint8_t>& ref = scratch.ref;
    BuildReference(summaries, nTrackNo, ref);

    // The edited track against the reference. An event where the reference holds a note
    // gets an event slot inserted into the reference (recorded by the reference slot it
    // stands before), which the other tracks fill below. Runs in which the two agree are
    // passed over whole.
    const Kinds& tKinds = summaries[nT]->kinds;
    std::vector<std::size_t>& tFillers = scratch.tFinal; // final slots of the new fillers
    std::vector<std::size_t>& inserted = scratch.inserted;
    tFillers.clear();
    inserted.clear();
    std::size_t i = 0;
    std::size_t k = 0;
    for (;;) {
        const std::size_t nRun = FirstDifference(tKinds.data() + i, ref.data() + k,
                                                 std::min(tKinds.size() - i, ref.size() - k));
        i += nRun;
        k += nRun;
        if (i == tKinds.size() || k == ref.size())
            break;
        if (ref[k] == EVENT) {
            tFillers.push_back(i + tFillers.size()); // the same note meets the next slot
            ++k;
        } else {
            inserted.push_back(k); // the reference's note meets the next token
            ++i;
        }
    }
    const std::size_t nNewRef = ref.size() + inserted.size();
    const std::size_t nTFinal = tKinds.size() + tFillers.size();

    // The other tracks. One that agrees with the reference in every slot it reaches (as the
    // other tracks of an aligned song do) gets exactly a filler at each inserted slot it
    // reaches; any other is walked against the grown reference.
    std::array<bool, TRACK_COUNT> agrees{};
    bool bAllAgree = true;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (u == nT)
            continue;
        const Kinds& kinds = summaries[u]->kinds;
        agrees[u] = FirstDifference(kinds.data(), ref.data(), kinds.size()) == kinds.size();
        bAllAgree = bAllAgree && agrees[u];
    }
    std::size_t nFinal = std::max(nNewRef, nTFinal);
    if (!bAllAgree) {
        std::vector<std::uint8_t>& newRef = scratch.newRef;
        newRef.clear();
        std::size_t nNext = 0;
        for (std::size_t r = 0; r < ref.size(); ++r) {
            for (; nNext < inserted.size() && inserted[nNext] == r; ++nNext)
                newRef.push_back(EVENT);
            newRef.push_back(ref[r]);
        }
        for (; nNext < inserted.size(); ++nNext)
            newRef.push_back(EVENT);
        for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
            if (u == nT || agrees[u])
                continue;
            const Kinds& kinds = summaries[u]->kinds;
            std::vector<std::size_t>& final = scratch.uFinal[u];
            final.clear();
            std::size_t q = 0;
            for (std::size_t j = 0; q < kinds.size() && j < newRef.size(); ++j) {
                if (newRef[j] == EVENT && !(kinds[q] & EVENT))
                    final.push_back(q | FILLER);
                else
                    final.push_back(q++);
            }
            for (; q < kinds.size(); ++q)
                final.push_back(q);
            nFinal = std::max(nFinal, final.size());
        }
    }

    // Which final slots keep a token that is not Null. The agreeing tracks count per
    // reference slot; their counts then move, run by run, past the inserted slots, where
    // those tracks hold fillers. The edited track adds its tokens, run by run between its
    // fillers.
    std::vector<std::uint8_t>& keepRef = scratch.keepRef;
    keepRef.assign(ref.size(), 0);
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        if (u != nT && agrees[u])
            OrInto(keepRef.data(), summaries[u]->kinds.data(), summaries[u]->kinds.size());
    std::vector<std::uint8_t>& keep = scratch.keep;
    keep.assign(nFinal, 0);
    {
        std::size_t r = 0;
        for (std::size_t a = 0; a <= inserted.size(); ++a) {
            const std::size_t nEnd = a < inserted.size() ? inserted[a] : ref.size();
            std::copy(keepRef.begin() + static_cast<std::ptrdiff_t>(r),
                      keepRef.begin() + static_cast<std::ptrdiff_t>(nEnd),
                      keep.begin() + static_cast<std::ptrdiff_t>(r + a));
            r = nEnd;
        }
        std::size_t nToken = 0;
        for (std::size_t f = 0; f <= tFillers.size(); ++f) {
            const std::size_t nEnd = f < tFillers.size() ? tFillers[f] - f : tKinds.size();
            OrInto(keep.data() + nToken + f, tKinds.data() + nToken, nEnd - nToken);
            nToken = nEnd;
        }
    }
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (u == nT || agrees[u])
            continue;
        const std::vector<std::size_t>& final = scratch.uFinal[u];
        const Kinds& kinds = summaries[u]->kinds;
        for (std::size_t j = 0; j < final.size(); ++j)
            if (!(final[j] & FILLER))
                keep[j] |= kinds[final[j]];
    }

    // The slots that go: usually few.
    std::vector<std::size_t>& doomed = scratch.doomed;
    doomed.clear();
    for (std::size_t j = 0; j < keep.size(); ++j)
        if (!(keep[j] & NON_NULL))
            doomed.push_back(j);
    const auto kept = [&keep](std::size_t j) { return (keep[j] & NON_NULL) != 0; };

    // The changes, in slot order. A track whose fillers stand at sorted final slots has its
    // token of index j - (fillers before j) at any other final slot j.
    const auto changesFor = [&](const std::vector<std::size_t>& fillers, std::size_t nCount,
                                ChangeList& changes) {
        std::size_t f = 0;
        std::size_t d = 0;
        for (;;) {
            const std::size_t nFill = f < fillers.size() ? fillers[f] : SIZE_MAX;
            const std::size_t nDoom = d < doomed.size() ? doomed[d] : SIZE_MAX;
            if (nFill == SIZE_MAX && nDoom == SIZE_MAX)
                break;
            if (nFill <= nDoom) {
                if (kept(nFill))
                    changes.Filler(nFill - f);
                ++f;
                d += nFill == nDoom ? 1 : 0;
            } else {
                if (nDoom - f >= nCount)
                    break; // past the end of the track
                changes.Remove(nDoom - f);
                ++d;
            }
        }
    };
    changesFor(tFillers, tKinds.size(), scratch.changes[nT]);
    // For an agreeing track the fillers stand at the inserted slots it reaches: the a-th
    // inserted slot, before reference slot r, is final slot r + a.
    std::vector<std::size_t>& slots = scratch.slots;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (u == nT)
            continue;
        if (!agrees[u]) {
            ChangesFromFinal(scratch.uFinal[u], keep, scratch.changes[u]);
            continue;
        }
        const std::size_t nCount = summaries[u]->kinds.size();
        slots.clear();
        for (std::size_t a = 0; a < inserted.size() && inserted[a] < nCount; ++a)
            slots.push_back(inserted[a] + a);
        changesFor(slots, nCount, scratch.changes[u]);
    }
    ApplyAll(song, scratch);
}

} // namespace legacy
