// Track alignment: Null fillers wherever the k-th tokens of the tracks differ in kind, then
// removal of the slots that hold nothing but Null events.
//
// The operations work out every change on the tracks' summaries (one kind byte per token, see
// CZelTrack) and then apply the changes to the lists, so that a keystroke in a song of a
// million tokens touches only the tokens that change and the edited track, never every list.
#include "align/Align.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t EVENT = CZelType::KIND_EVENT;
constexpr std::uint8_t NON_NULL = CZelType::KIND_NON_NULL;

using Summary = CZelTrack::Summary;
using Summaries = std::array<const Summary*, TRACK_COUNT>;

// The changes of one track, built in ascending order of token index.
// Token indices are counted from nBase (the first slot the operation looks at).
class ChangeList {
public:
    void Clear(std::size_t nBase) {
        m_changes.clear();
        m_nBase = nBase;
    }
    // A filler before token i (fillers before the same token come in a row).
    void Filler(std::size_t i) { CZelTrack::AddFiller(m_changes, i + m_nBase); }
    // Token i goes, after any fillers before it.
    void Remove(std::size_t i) { CZelTrack::AddRemoval(m_changes, i + m_nBase); }
    const std::vector<CZelTrack::Change>& Changes() const { return m_changes; }
    // The changes of other (same base) that fall before token nCount.
    void CopyBefore(const ChangeList& other, std::size_t nCount) {
        const auto end = std::lower_bound(
            other.m_changes.begin(), other.m_changes.end(), nCount + m_nBase,
            [](const CZelTrack::Change& change, std::size_t n) { return change.nIndex < n; });
        m_changes.assign(other.m_changes.begin(), end);
    }
    // Hands the changes over (and takes the vector given, for its room).
    void Swap(std::vector<CZelTrack::Change>& changes) { m_changes.swap(changes); }

private:
    std::vector<CZelTrack::Change> m_changes;
    std::size_t m_nBase = 0;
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

Summaries GetSummaries(const CZelCode& code) {
    Summaries summaries{};
    for (int t = 0; t < TRACK_COUNT; ++t)
        summaries[static_cast<std::size_t>(t)] = &code.Track(t).GetSummary();
    return summaries;
}

// The kinds of a track from a slot on.
struct KindSpan {
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;
    const std::uint8_t* data() const { return p; }
    std::size_t size() const { return n; }
    std::uint8_t operator[](std::size_t i) const { return p[i]; }
};
using Spans = std::array<KindSpan, TRACK_COUNT>;

Spans SpansFrom(const Summaries& summaries, std::size_t nFrom) {
    Spans spans{};
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        const CZelTrack::Kinds& kinds = summaries[u]->kinds;
        if (kinds.size() > nFrom)
            spans[u] = KindSpan{kinds.data() + nFrom, kinds.size() - nFrom};
    }
    return spans;
}

// The reference kinds: slot k takes the event bit of the lowest-numbered track (other than
// nSkip) that reaches it; each track only adds the slots beyond those already known.
template <class Kinds> void AddToReference(const Kinds& kinds, std::vector<std::uint8_t>& ref) {
    const std::size_t nOld = ref.size();
    const std::size_t nNew = kinds.size();
    if (nNew <= nOld)
        return;
    // Grown once and written through plain pointers: the loop then vectorises.
    ref.resize(nNew);
    std::uint8_t* pOut = ref.data();
    const std::uint8_t* pIn = kinds.data();
    for (std::size_t k = nOld; k < nNew; ++k)
        pOut[k] = static_cast<std::uint8_t>(pIn[k] & EVENT);
}

void BuildReference(const Summaries& summaries, int nSkip, std::vector<std::uint8_t>& ref) {
    ref.clear();
    for (int u = 0; u < TRACK_COUNT; ++u)
        if (u != nSkip)
            AddToReference(summaries[static_cast<std::size_t>(u)]->kinds, ref);
}

void BuildReference(const Spans& spans, int nSkip, std::vector<std::uint8_t>& ref) {
    ref.clear();
    for (int u = 0; u < TRACK_COUNT; ++u)
        if (u != nSkip)
            AddToReference(spans[static_cast<std::size_t>(u)], ref);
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

void ApplyAll(CZelCode& code, Scratch& scratch, const CProgressRange& progress = {}) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        progress.Report(t, TRACK_COUNT);
        const auto& changes = scratch.changes[static_cast<std::size_t>(t)].Changes();
        if (changes.empty())
            continue;
        CZelTrack& track = code.Track(t);
        if (code.m_Cursor.m_nTrackNo == t)
            code.m_Cursor.m_pos = track.ApplyChanges(changes, code.m_Cursor.m_pos, true);
        else
            track.ApplyChanges(changes, nullptr, true);
    }
}

void ClearChanges(Scratch& scratch, std::size_t nBase = 0) {
    for (ChangeList& list : scratch.changes)
        list.Clear(nBase);
}

// The song is aligned as it stands: the realignment after the next edit may start where
// that edit changed a track.
void MarkAligned(CZelCode& code) {
    for (int t = 0; t < TRACK_COUNT; ++t)
        code.Track(t).MarkUnchanged();
}

// Whether every slot is all notes or all events and holds a token that is not Null.
bool IsAligned(const Summaries& summaries, Scratch& scratch) {
    std::vector<std::uint8_t>& ref = scratch.ref;
    ref.clear();
    for (const Summary* summary : summaries)
        for (std::size_t k = ref.size(); k < summary->kinds.size(); ++k)
            ref.push_back(summary->kinds[k] & EVENT);
    for (const Summary* summary : summaries)
        if (FirstDifference(summary->kinds.data(), ref.data(), summary->kinds.size()) !=
            summary->kinds.size())
            return false;
    std::vector<std::uint8_t>& keep = scratch.keep;
    keep.assign(ref.size(), 0);
    for (const Summary* summary : summaries)
        OrInto(keep.data(), summary->kinds.data(), summary->kinds.size());
    return std::all_of(keep.begin(), keep.end(),
                       [](std::uint8_t k) { return (k & NON_NULL) != 0; });
}

// The slots of keep that hold no token that is not Null. Read eight at a time: a word whose
// bytes all have the bit is passed over, and in the others only the bytes without it are
// visited.
void FindDoomed(const std::vector<std::uint8_t>& keep, std::vector<std::size_t>& doomed) {
    doomed.clear();
    const std::uint8_t* p = keep.data();
    const std::size_t n = keep.size();
    std::size_t j = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kBits = 0x0101010101010101ULL * NON_NULL;
        for (; j + 8 <= n; j += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + j, 8);
            for (std::uint64_t missing = ~word & kBits; missing != 0; missing &= missing - 1)
                doomed.push_back(j + static_cast<std::size_t>(std::countr_zero(missing)) / 8);
        }
    }
    for (; j < n; ++j)
        if (!(p[j] & NON_NULL))
            doomed.push_back(j);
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

void AlignAllTracks(CZelCode& code, const CProgressRange& progress) {
    // One sweep over the slots. Settling a mixed slot only pushes notes to later slots and
    // never touches earlier ones, so going up slot by slot and settling each mixed slot as it
    // is met gives the same song as repeatedly settling the lowest mixed slot of the song.
    Scratch& scratch = GetScratch();
    ClearChanges(scratch);
    const Summaries summaries = GetSummaries(code);

    // Up to the first mixed slot every track agrees with the reference, and nothing moves.
    std::vector<std::uint8_t>& ref = scratch.ref;
    BuildReference(summaries, -1, ref);
    std::size_t nFirstMixed = ref.size();
    for (const Summary* summary : summaries)
        nFirstMixed = std::min(
            nFirstMixed, FirstDifference(summary->kinds.data(), ref.data(), summary->kinds.size()));
    std::vector<std::uint8_t>& keep = scratch.keep;
    keep.assign(nFirstMixed, 0);
    for (const Summary* summary : summaries)
        OrInto(keep.data(), summary->kinds.data(), std::min(nFirstMixed, summary->kinds.size()));
    for (std::size_t k = 0; k < nFirstMixed; ++k) {
        if (keep[k] & NON_NULL)
            continue;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u)
            if (k < summaries[u]->kinds.size())
                scratch.changes[u].Remove(k);
    }

    // From there on, slot by slot with one index per track that still reaches the slot.
    struct Walker {
        std::size_t nTrack;
        const std::uint8_t* kinds;
        std::size_t nCount;
        std::size_t i;
    };
    std::array<Walker, TRACK_COUNT> live{};
    std::size_t nLive = 0;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        if (summaries[u]->kinds.size() > nFirstMixed)
            live[nLive++] =
                Walker{u, summaries[u]->kinds.data(), summaries[u]->kinds.size(), nFirstMixed};
    // A track alone in its slots can never make one mixed.
    while (nLive > 1) {
        std::uint8_t nAll = 0;
        std::uint8_t nAny = 0;
        for (std::size_t i = 0; i < nLive; ++i) {
            const std::uint8_t kind = live[i].kinds[live[i].i];
            nAll = static_cast<std::uint8_t>(i == 0 ? kind : nAll & kind);
            nAny |= kind;
        }
        const bool bMixed = (nAny & EVENT) && !(nAll & EVENT);
        // The slot stays when a token that stays in it (not a note that gets a filler) is
        // not Null.
        bool bKept = false;
        for (std::size_t i = 0; i < nLive; ++i) {
            const std::uint8_t kind = live[i].kinds[live[i].i];
            if (!bMixed || (kind & EVENT))
                bKept = bKept || (kind & NON_NULL);
        }
        std::size_t nKept = 0;
        for (std::size_t i = 0; i < nLive; ++i) {
            Walker w = live[i];
            ChangeList& changes = scratch.changes[w.nTrack];
            if (bMixed && !(w.kinds[w.i] & EVENT)) {
                if (bKept)
                    changes.Filler(w.i); // the note moves on to the next slot
            } else {
                if (!bKept)
                    changes.Remove(w.i);
                ++w.i;
            }
            if (w.i < w.nCount)
                live[nKept++] = w;
        }
        nLive = nKept;
    }
    if (nLive == 1) {
        const Walker& w = live[0];
        for (std::size_t i = w.i; i < w.nCount; ++i)
            if (!(w.kinds[i] & NON_NULL))
                scratch.changes[w.nTrack].Remove(i);
    }
    // Planning takes about a third of the time, applying the changes the rest.
    progress.Report(1, 3);
    ApplyAll(code, scratch, progress.Part(1, 3, 3));
    progress.Report(3, 3);
    MarkAligned(code);
}

namespace {

// AlignTrack on the slots from nFrom on, where the slots before are aligned and no edit has
// touched them: settling the slots goes up slot by slot and never changes an earlier one, so
// the slots before stay as they are and the rest aligns as a song of its own. bOthersAgree:
// the other tracks are known to agree with each other in every slot (the song was aligned
// and only the edited track changed since).
// The changes of AlignTrackFrom into scratch.changes, from the kinds of every track from slot
// nFrom on; nothing is applied.
void PlanTrackFrom(const Spans& summaries, int nTrackNo, std::size_t nFrom, bool bOthersAgree,
                   Scratch& scratch) {
    ClearChanges(scratch, nFrom);
    const auto nT = static_cast<std::size_t>(nTrackNo);

    std::vector<std::uint8_t>& ref = scratch.ref;
    BuildReference(summaries, nTrackNo, ref);

    // The edited track against the reference. An event where the reference holds a note
    // gets an event slot inserted into the reference (recorded by the reference slot it
    // stands before), which the other tracks fill below. Runs in which the two agree are
    // passed over whole.
    const KindSpan& tKinds = summaries[nT];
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
        const KindSpan& kinds = summaries[u];
        agrees[u] =
            bOthersAgree || FirstDifference(kinds.data(), ref.data(), kinds.size()) == kinds.size();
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
            const KindSpan& kinds = summaries[u];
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
            OrInto(keepRef.data(), summaries[u].data(), summaries[u].size());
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
        const KindSpan& kinds = summaries[u];
        for (std::size_t j = 0; j < final.size(); ++j)
            if (!(final[j] & FILLER))
                keep[j] |= kinds[final[j]];
    }

    // The slots that go: usually few.
    std::vector<std::size_t>& doomed = scratch.doomed;
    FindDoomed(keep, doomed);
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
    // The changes of a shorter agreeing track are those of the longest that fall before its
    // end: a filler before token r of the longest track precedes every token from r on, so a
    // token below the shorter track's count has the same fillers before it in both. They are
    // worked out once and copied.
    std::size_t nLongest = TRACK_COUNT;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        if (u != nT && agrees[u] &&
            (nLongest == TRACK_COUNT || summaries[u].size() > summaries[nLongest].size()))
            nLongest = u;
    if (nLongest != TRACK_COUNT) {
        const std::size_t nCount = summaries[nLongest].size();
        std::vector<std::size_t>& slots = scratch.slots;
        slots.clear();
        for (std::size_t a = 0; a < inserted.size() && inserted[a] < nCount; ++a)
            slots.push_back(inserted[a] + a);
        changesFor(slots, nCount, scratch.changes[nLongest]);
    }
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (u == nT || u == nLongest)
            continue;
        if (agrees[u])
            scratch.changes[u].CopyBefore(scratch.changes[nLongest], summaries[u].size());
        else
            ChangesFromFinal(scratch.uFinal[u], keep, scratch.changes[u]);
    }
}

void AlignTrackFrom(CZelCode& code, int nTrackNo, std::size_t nFrom, bool bOthersAgree) {
    Scratch& scratch = GetScratch();
    PlanTrackFrom(SpansFrom(GetSummaries(code), nFrom), nTrackNo, nFrom, bOthersAgree, scratch);
    ApplyAll(code, scratch);
}

} // namespace

void AlignTrack(CZelCode& code, int nTrackNo) {
    // The slots before the first token an edit changed are as aligned as before it; when only
    // the edited track changed, the others still agree with each other everywhere.
    std::size_t nFrom = code.Track(nTrackNo).ChangedFrom();
    bool bOthersAgree = true;
    for (int u = 0; u < TRACK_COUNT; ++u)
        if (u != nTrackNo && code.Track(u).ChangedFrom() != CZelTrack::NO_CHANGE)
            bOthersAgree = false;
    if (!bOthersAgree)
        nFrom = 0;
    else if (nFrom == CZelTrack::NO_CHANGE)
        return; // nothing changed since the song was last aligned
    AlignTrackFrom(code, nTrackNo, nFrom, bOthersAgree);
    // Started late, it has aligned a song that was aligned before the edit. From slot 0 the
    // other tracks may not have agreed with each other, and then the song may still not be
    // aligned: the next realignment starts from slot 0 again.
    if (bOthersAgree || IsAligned(GetSummaries(code), GetScratch()))
        MarkAligned(code);
}

void PlanAlignTrack(const CZelCode& code, int nTrackNo, std::size_t nFrom,
                    const std::uint8_t* pKinds, std::size_t nKinds, AlignChanges& changes) {
    Scratch& scratch = GetScratch();
    Spans spans = SpansFrom(GetSummaries(code), nFrom);
    spans[static_cast<std::size_t>(nTrackNo)] = KindSpan{pKinds, nKinds};
    PlanTrackFrom(spans, nTrackNo, nFrom, true, scratch);
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        scratch.changes[u].Swap(changes[u]);
}

void RemoveNullSlots(CZelCode& code) {
    Scratch& scratch = GetScratch();
    ClearChanges(scratch);
    const Summaries summaries = GetSummaries(code);
    std::size_t nSlots = 0;
    for (const Summary* summary : summaries)
        nSlots = std::max(nSlots, summary->kinds.size());
    std::vector<std::uint8_t>& keep = scratch.keep;
    keep.assign(nSlots, 0);
    for (const Summary* summary : summaries)
        OrInto(keep.data(), summary->kinds.data(), summary->kinds.size());
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        const std::size_t nCount = summaries[u]->kinds.size();
        for (std::size_t k = 0; k < nCount; ++k)
            if (!(keep[k] & NON_NULL))
                scratch.changes[u].Remove(k);
    }
    ApplyAll(code, scratch);
}
