// The intrusive token list behind every track, and its summary.
#include "model/ZelTrack.h"

#include "model/Prefetch.h"
#include "model/ZelHistory.h"
#include "platform/os/SystemPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

void CZelTrack::Link(POSITION pos, CZelObj* pObj) {
    if (pos == nullptr) {
        pObj->m_pPrev = m_pTail;
        pObj->m_pNext = nullptr;
        if (m_pTail)
            m_pTail->m_pNext = pObj;
        else
            m_pHead = pObj;
        m_pTail = pObj;
    } else {
        pObj->m_pNext = pos;
        pObj->m_pPrev = pos->m_pPrev;
        if (pos->m_pPrev)
            pos->m_pPrev->m_pNext = pObj;
        else
            m_pHead = pObj;
        pos->m_pPrev = pObj;
    }
    pObj->m_nType.m_bInTrack = true;
    ++m_nCount;
}

namespace {

constexpr unsigned kQuickEdits = 16;

// Summary memory of tracks that were emptied or destroyed, kept for the tracks of the next
// song. On the machines we measure on, every fresh 4 KB page costs a fault of several
// microseconds on first touch, and the summaries of a song of a few megabytes are tens of
// megabytes: opening a song after closing one would pay for them all again. Up to 64 MB are
// kept as they are; beyond that, up to 1 GB more are kept but lent back to the system, which
// takes their pages only when it runs short of memory. Shared by all threads (it is used a
// few times per song, so the lock costs nothing) and never destroyed, since tracks may be
// destroyed with the program's static objects.
class SummaryStash {
public:
    static SummaryStash& Instance() {
        static SummaryStash* pStash = new SummaryStash;
        return *pStash;
    }

    void Put(CZelTrack::Summary&& summary) {
        const std::size_t nBytes = BytesOf(summary);
        if (nBytes < kSmallest)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nHotBytes + nBytes <= kHotBytes) {
            m_nHotBytes += nBytes;
            m_kept.push_back({std::move(summary), false});
        } else if (m_nLentBytes + nBytes <= kLentBytes && Lend(summary)) {
            m_nLentBytes += nBytes;
            m_kept.push_back({std::move(summary), true});
        }
    }

    // Gives summary the smallest kept memory that holds nRoom tokens and is not more than
    // twice as large, if there is one.
    void Take(std::size_t nRoom, CZelTrack::Summary& summary) {
        if (nRoom * (sizeof(CZelObj*) + 1) < kSmallest)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto best = m_kept.end();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            const CZelTrack::Summary& kept = it->summary;
            if (kept.nodes.capacity() >= nRoom && kept.kinds.capacity() >= nRoom &&
                kept.nodes.capacity() <= 2 * nRoom &&
                (best == m_kept.end() || kept.nodes.capacity() < best->summary.nodes.capacity()))
                best = it;
        }
        if (best == m_kept.end())
            return;
        (best->bLent ? m_nLentBytes : m_nHotBytes) -= BytesOf(best->summary);
        summary = std::move(best->summary);
        m_kept.erase(best);
    }

private:
    struct Kept {
        CZelTrack::Summary summary;
        bool bLent;
    };

    static std::size_t BytesOf(const CZelTrack::Summary& summary) {
        return summary.nodes.capacity() * sizeof(CZelObj*) + summary.kinds.capacity();
    }

    // Lets the system take the whole pages inside the summary's memory (the heap's own
    // bookkeeping lies outside them). Their contents do not matter: a summary is refilled.
    static bool Lend(const CZelTrack::Summary& summary) {
        if (!HasSystemPages())
            return false;
        const auto lend = [](const void* p, std::size_t nBytes) {
            const auto begin = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
            const std::uintptr_t last = (begin + nBytes) & ~(kPage - 1);
            if (last > first)
                GetSystemPages().pfnLend(reinterpret_cast<void*>(first), last - first);
        };
        lend(summary.nodes.data(), summary.nodes.capacity() * sizeof(CZelObj*));
        lend(summary.kinds.data(), summary.kinds.capacity());
        return true;
    }

    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kSmallest = 64 << 10;    // smaller ones are cheap to make
    static constexpr std::size_t kHotBytes = 64 << 20;    // kept as they are
    static constexpr std::size_t kLentBytes = 1024 << 20; // kept, lent to the system

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
    std::size_t m_nHotBytes = 0;
    std::size_t m_nLentBytes = 0;
};

} // namespace

std::size_t CZelTrack::SummaryIndexOf(POSITION pos, std::size_t nHint) const {
    const Nodes& nodes = m_summary.nodes;
    if (nHint < nodes.size() && nodes[nHint] == pos)
        return nHint;
    return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), pos) - nodes.begin());
}

std::size_t CZelTrack::IndexForRecord(POSITION pos) const {
    if (pos == nullptr)
        return m_nCount;
    if (pos == m_pHead)
        return 0;
    GetSummary();
    return SummaryIndexOf(pos, m_nHint);
}

POSITION CZelTrack::InsertBefore(POSITION pos, CZelObj* pObj) {
    if (m_pRecorder)
        m_pRecorder->RecordSplice(m_nTrackNo, IndexForRecord(pos), nullptr, 0, &pObj, 1);
    Link(pos, pObj);
    if (!m_bSummaryValid) {
        ChangedAt(0);
        return pObj;
    }
    Nodes& nodes = m_summary.nodes;
    Kinds& kinds = m_summary.kinds;
    const std::uint8_t kind = CZelType::KindOf(pObj->m_nType);
    if (pos == nullptr) {
        ChangedAt(nodes.size());
        nodes.push_back(pObj);
        kinds.push_back(kind);
        m_nSummaryEvents += EventOf(kind);
        return pObj;
    }
    const std::size_t i = m_nQuickEdits < kQuickEdits ? SummaryIndexOf(pos, m_nHint) : nodes.size();
    if (i == nodes.size()) {
        m_bSummaryValid = false;
        ChangedAt(0);
        return pObj;
    }
    ChangedAt(i);
    ++m_nQuickEdits;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(i), pObj);
    kinds.insert(kinds.begin() + static_cast<std::ptrdiff_t>(i), kind);
    m_nSummaryEvents += EventOf(kind);
    m_nHint = i + 1;
    return pObj;
}

void CZelTrack::InsertRunBefore(POSITION pos, const std::vector<CZelObj*>& run) {
    if (run.empty())
        return;
    if (m_pRecorder)
        m_pRecorder->RecordSplice(m_nTrackNo, IndexForRecord(pos), nullptr, 0, run.data(),
                                  run.size());
    Nodes& nodes = m_summary.nodes;
    Kinds& kinds = m_summary.kinds;
    std::size_t i = nodes.size();
    if (m_bSummaryValid && pos != nullptr) {
        i = SummaryIndexOf(pos, m_nHint);
        if (i == nodes.size())
            m_bSummaryValid = false;
    }
    for (CZelObj* pObj : run)
        Link(pos, pObj);
    if (!m_bSummaryValid) {
        ChangedAt(0);
        return;
    }
    ChangedAt(i);
    const auto at = static_cast<std::ptrdiff_t>(i);
    nodes.insert(nodes.begin() + at, run.begin(), run.end());
    kinds.insert(kinds.begin() + at, run.size(), std::uint8_t{0});
    for (std::size_t k = 0; k < run.size(); ++k) {
        kinds[i + k] = CZelType::KindOf(run[k]->m_nType);
        m_nSummaryEvents += EventOf(kinds[i + k]);
    }
    m_nHint = i + run.size();
}

CZelObj* CZelTrack::Detach(POSITION pos) {
    if (m_pRecorder)
        m_pRecorder->RecordSplice(m_nTrackNo, IndexForRecord(pos), &pos, 1, nullptr, 0);
    if (m_bSummaryValid) {
        Nodes& nodes = m_summary.nodes;
        Kinds& kinds = m_summary.kinds;
        const std::size_t i = pos == m_pTail                ? nodes.size() - 1
                              : m_nQuickEdits < kQuickEdits ? SummaryIndexOf(pos, m_nHint)
                                                            : nodes.size();
        if (i < nodes.size()) {
            if (pos != m_pTail)
                ++m_nQuickEdits;
            ChangedAt(i);
            m_nSummaryEvents -= EventOf(kinds[i]);
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
            kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
            m_nHint = i;
        } else {
            m_bSummaryValid = false;
            ChangedAt(0);
        }
    } else {
        ChangedAt(0);
    }
    if (pos->m_pPrev)
        pos->m_pPrev->m_pNext = pos->m_pNext;
    else
        m_pHead = pos->m_pNext;
    if (pos->m_pNext)
        pos->m_pNext->m_pPrev = pos->m_pPrev;
    else
        m_pTail = pos->m_pPrev;
    pos->m_pPrev = pos->m_pNext = nullptr;
    pos->m_nType.m_bInTrack = false;
    --m_nCount;
    return pos;
}

void CZelTrack::RemoveAt(POSITION pos) {
    CZelObj* pObj = Detach(pos);
    if (m_pRecorder == nullptr)
        delete pObj;
}

void CZelTrack::SetToken(POSITION pos, std::uint8_t nType, std::int32_t nIndex,
                         const QString& strText) {
    if (pos->m_nType == nType && pos->m_nIndex == nIndex && pos->m_strText == strText)
        return;
    if (m_pRecorder)
        m_pRecorder->RecordSet(m_nTrackNo, IndexForRecord(pos), pos, nType, nIndex, strText);
    TouchedAt(IndexForRecord(pos));
    pos->Set(nType, nIndex, strText);
}

void CZelTrack::RemoveAll() {
    CZelObj* p = m_pHead;
    while (p) {
        CZelObj* next = p->m_pNext;
        delete p;
        p = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    ChangedAt(0);
    // An emptied track gives the summary's memory to the stash; a track filled anew (by the
    // reader) gets a summary of the right size when one is first asked for.
    Summary released;
    std::swap(released, m_summary);
    released.nodes.clear();
    released.kinds.clear();
    SummaryStash::Instance().Put(std::move(released));
    m_bSummaryValid = false;
}

POSITION CZelTrack::Find(const CZelObj* pObj, POSITION pStart) const {
    for (POSITION p = pStart ? pStart : m_pHead; p; p = p->m_pNext)
        if (p == pObj)
            return p;
    return nullptr;
}

bool CZelTrack::SummaryCurrent() const {
    return m_bSummaryValid && m_nSummaryKinds == CZelType::KindChanges();
}

void CZelTrack::PrepareSummary(std::size_t nMore) {
    if (!SummaryCurrent()) {
        if (m_nCount != 0)
            return; // made by a walk when asked for
        m_summary.nodes.clear();
        m_summary.kinds.clear();
        m_nSummaryEvents = 0;
        m_nSummaryKinds = CZelType::KindChanges();
        m_bSummaryValid = true;
    }
    const std::size_t nTokens = m_nCount + nMore;
    const std::size_t nRoom = nTokens + nTokens / 8 + 64;
    if (m_summary.nodes.capacity() < nRoom)
        SummaryStash::Instance().Take(nRoom, m_summary);
    if (m_summary.nodes.capacity() < nRoom) {
        m_summary.nodes.reserve(nRoom);
        m_summary.kinds.reserve(nRoom);
    }
}

void CZelTrack::TrimSummary() {
    const std::size_t nRoom = m_nCount + m_nCount / 8 + 64;
    if (m_summary.nodes.capacity() > 2 * nRoom) {
        m_summary.nodes.shrink_to_fit();
        m_summary.kinds.shrink_to_fit();
        m_summary.nodes.reserve(nRoom);
        m_summary.kinds.reserve(nRoom);
    }
}

bool CZelTrack::HasSummary() const {
    return SummaryCurrent();
}

const CZelTrack::Summary& CZelTrack::GetSummary() const {
    m_nQuickEdits = 0;
    if (SummaryCurrent())
        return m_summary;
    m_nSummaryKinds = CZelType::KindChanges();
    Nodes& nodes = m_summary.nodes;
    Kinds& kinds = m_summary.kinds;
    // Room for the edits to come: the first keystroke after a song is opened then grows the
    // summaries in place, where new memory would cost more than the keystroke itself.
    const std::size_t nRoom = m_nCount + m_nCount / 8 + 64;
    if (nodes.capacity() < nRoom)
        SummaryStash::Instance().Take(nRoom, m_summary);
    if (nodes.capacity() < nRoom) {
        nodes.reserve(nRoom);
        kinds.reserve(nRoom);
    }
    // Filled by appending into the room made: clearing the memory first would cost a pass.
    nodes.clear();
    kinds.clear();
    std::size_t nEvents = 0;
    for (CZelObj* p = m_pHead; p; p = p->m_pNext) {
        const std::uint8_t kind = CZelType::KindOf(p->m_nType);
        nodes.push_back(p);
        kinds.push_back(kind);
        nEvents += EventOf(kind);
    }
    m_nSummaryEvents = nEvents;
    // Made anew: what the tokens were before is not known, nor where they changed.
    m_nChangedFrom = 0;
    m_bSummaryValid = true;
    return m_summary;
}

POSITION CZelTrack::ApplyChanges(const std::vector<Change>& changes, POSITION pCursor,
                                 bool bRealign) {
    if (changes.empty())
        return pCursor;
    GetSummary();
    ChangedAt(std::min(changes.front().nIndex, m_summary.nodes.size()));
    Nodes& nodes = m_summary.nodes;
    Kinds& kinds = m_summary.kinds;
    const std::size_t nOld = nodes.size();
    // Scratch kept by the thread: a keystroke changes many tracks, and none of them should
    // need fresh memory for it.
    thread_local std::vector<CZelObj*> fillers; // the new fillers, in list order
    thread_local std::vector<std::size_t> at;   // per change: where its fillers go
    fillers.clear();
    if (m_pRecorder)
        m_pRecorder->BeginBatch(m_nTrackNo, bRealign);

    // The list. The summary still holds the old order while the changes are made.
    bool bCursorMoving = false; // the cursor's token was removed: the next token that stays
    std::size_t nPassed = 0;    // old tokens before this one are dealt with
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const Change& change = changes[c];
        // The tokens around the places some changes ahead are fetched early: the changes lie
        // spread over the track, and each one waits for memory otherwise. Their summary
        // entries are fetched earlier still.
        constexpr std::size_t kAhead = 12;
        if (c + 2 * kAhead < changes.size()) {
            const std::size_t nFar = changes[c + 2 * kAhead].nIndex;
            if (nFar > 0 && nFar <= nOld)
                Prefetch(&nodes[nFar - 1]);
        }
        if (c + kAhead < changes.size()) {
            const std::size_t nAhead = changes[c + kAhead].nIndex;
            if (nAhead < nOld)
                Prefetch(nodes[nAhead]);
            if (nAhead > 0 && nAhead - 1 < nOld)
                Prefetch(nodes[nAhead - 1]);
        }
        const std::size_t nIndex = std::min(change.nIndex, nOld);
        if (bCursorMoving && nPassed < nIndex) {
            pCursor = nodes[nPassed];
            bCursorMoving = false;
        }
        nPassed = nIndex;
        const POSITION pAt = nIndex < nOld ? nodes[nIndex] : nullptr;
        const std::size_t nFirstFiller = fillers.size();
        for (std::size_t i = 0; i < change.nFillers; ++i) {
            auto* pFiller = new CZelObj;
            Link(pAt, pFiller);
            fillers.push_back(pFiller);
            ++m_nSummaryEvents;
            if (bCursorMoving) {
                pCursor = pFiller;
                bCursorMoving = false;
            }
        }
        if (change.bRemove && pAt) {
            if (pAt == pCursor) {
                pCursor = nullptr; // settled by the next token that stays
                bCursorMoving = true;
            }
            CZelObj* pNextOld = pAt->m_pNext;
            // Unlinked by hand: Detach would edit the summary.
            if (pAt->m_pPrev)
                pAt->m_pPrev->m_pNext = pNextOld;
            else
                m_pHead = pNextOld;
            if (pNextOld)
                pNextOld->m_pPrev = pAt->m_pPrev;
            else
                m_pTail = pAt->m_pPrev;
            --m_nCount;
            m_nSummaryEvents -= EventOf(kinds[nIndex]);
            pAt->m_pPrev = pAt->m_pNext = nullptr;
            pAt->m_nType.m_bInTrack = false;
            if (m_pRecorder == nullptr)
                delete pAt;
            nPassed = nIndex + 1;
        }
        if (m_pRecorder)
            m_pRecorder->AddSplice(nIndex, change.bRemove ? pAt : nullptr,
                                   fillers.data() + nFirstFiller, fillers.size() - nFirstFiller);
    }
    if (bCursorMoving && nPassed < nOld)
        pCursor = nodes[nPassed];

    // The summary, in place, each entry moved once. Between two changes the old entries move
    // by the fillers less the removals before them: runs that move left are moved first,
    // front to back, then runs that move right, back to front. A run moving left lands only
    // where the runs before it were or are about to leave; one moving right only where the
    // runs after it were. The fillers go into the gaps last.
    struct Run {
        std::size_t nFrom;
        std::size_t nLength;
        std::ptrdiff_t nShift;
    };
    thread_local std::vector<Run> runs;
    runs.clear();
    at.resize(changes.size());
    std::ptrdiff_t nShift = 0;
    std::size_t nRead = 0;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const std::size_t nIndex = std::min(changes[c].nIndex, nOld);
        if (nIndex > nRead && nShift != 0)
            runs.push_back({nRead, nIndex - nRead, nShift});
        at[c] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(nIndex) + nShift);
        nShift += static_cast<std::ptrdiff_t>(changes[c].nFillers);
        nRead = nIndex;
        if (changes[c].bRemove && nIndex < nOld) {
            ++nRead;
            --nShift;
        }
    }
    if (nOld > nRead && nShift != 0)
        runs.push_back({nRead, nOld - nRead, nShift});
    const std::size_t nNew = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(nOld) + nShift);
    if (nNew > nOld) {
        nodes.resize(nNew);
        kinds.resize(nNew);
    }
    const auto move = [&](const Run& run) {
        const auto nTo =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.nFrom) + run.nShift);
        std::memmove(nodes.data() + nTo, nodes.data() + run.nFrom, run.nLength * sizeof(CZelObj*));
        std::memmove(kinds.data() + nTo, kinds.data() + run.nFrom, run.nLength);
    };
    for (const Run& run : runs)
        if (run.nShift < 0)
            move(run);
    for (std::size_t r = runs.size(); r-- > 0;)
        if (runs[r].nShift > 0)
            move(runs[r]);
    if (nNew < nOld) {
        nodes.resize(nNew);
        kinds.resize(nNew);
    }
    constexpr std::uint8_t kFillerKind = CZelType::KindOf(TYPE_NULL);
    std::size_t nFiller = 0;
    for (std::size_t c = 0; c < changes.size(); ++c)
        for (std::size_t i = 0; i < changes[c].nFillers; ++i) {
            nodes[at[c] + i] = fillers[nFiller++];
            kinds[at[c] + i] = kFillerKind;
        }
    m_bSummaryValid = true;
    return pCursor;
}

void CZelTrack::Replace(const std::vector<Splice>& splices) {
    if (splices.empty())
        return;
    GetSummary();
    Nodes& nodes = m_summary.nodes;
    Kinds& kinds = m_summary.kinds;
    const std::size_t nOld = nodes.size();

    // The list: each run unlinked, the new tokens linked before the token after it.
    std::size_t nInserted = 0;
    std::size_t nRemoved = 0;
    std::size_t nFirst = nOld;
    for (const Splice& splice : splices) {
        const std::size_t nEnd = splice.nIndex + splice.nRemove;
        nFirst = std::min(nFirst, splice.nIndex);
        for (std::size_t i = splice.nIndex; i < nEnd; ++i)
            m_nSummaryEvents -= EventOf(kinds[i]);
        for (std::size_t i = 0; i < splice.nInsert; ++i)
            m_nSummaryEvents += EventOf(CZelType::KindOf(splice.pInsert[i]->m_nType));
        const POSITION pAfter = nEnd < nOld ? nodes[nEnd] : nullptr;
        for (std::size_t i = splice.nIndex; i < nEnd; ++i) {
            CZelObj* pObj = nodes[i];
            if (pObj->m_pPrev)
                pObj->m_pPrev->m_pNext = pObj->m_pNext;
            else
                m_pHead = pObj->m_pNext;
            if (pObj->m_pNext)
                pObj->m_pNext->m_pPrev = pObj->m_pPrev;
            else
                m_pTail = pObj->m_pPrev;
            pObj->m_pPrev = pObj->m_pNext = nullptr;
            pObj->m_nType.m_bInTrack = false;
            --m_nCount;
        }
        for (std::size_t i = 0; i < splice.nInsert; ++i)
            Link(pAfter, splice.pInsert[i]);
        nInserted += splice.nInsert;
        nRemoved += splice.nRemove;
    }

    // The summary in place: the removed runs out, front to back, noting where each splice's
    // new tokens go; then the new tokens in, back to front.
    const auto move = [&](std::size_t nTo, std::size_t nFrom, std::size_t n) {
        if (nTo != nFrom && n > 0) {
            std::memmove(nodes.data() + nTo, nodes.data() + nFrom, n * sizeof(CZelObj*));
            std::memmove(kinds.data() + nTo, kinds.data() + nFrom, n);
        }
    };
    thread_local std::vector<std::size_t> at;
    at.resize(splices.size());
    std::size_t nWrite = 0;
    std::size_t nRead = 0;
    for (std::size_t c = 0; c < splices.size(); ++c) {
        const std::size_t nIndex = splices[c].nIndex;
        move(nWrite, nRead, nIndex - nRead);
        nWrite += nIndex - nRead;
        at[c] = nWrite;
        nRead = nIndex + splices[c].nRemove;
    }
    move(nWrite, nRead, nOld - nRead);
    nWrite += nOld - nRead;
    const std::size_t nNew = nOld - nRemoved + nInserted;
    nodes.resize(std::max(nNew, nWrite));
    kinds.resize(std::max(nNew, nWrite));
    std::size_t nEnd = nWrite;
    std::size_t nTo = nNew;
    for (std::size_t c = splices.size(); c-- > 0;) {
        const Splice& splice = splices[c];
        if (splice.nInsert == 0)
            continue;
        const std::size_t nLength = nEnd - at[c];
        nTo -= nLength;
        move(nTo, at[c], nLength);
        nEnd = at[c];
        for (std::size_t i = splice.nInsert; i-- > 0;) {
            nodes[--nTo] = splice.pInsert[i];
            kinds[nTo] = CZelType::KindOf(splice.pInsert[i]->m_nType);
        }
    }
    nodes.resize(nNew);
    kinds.resize(nNew);
    m_nHint = 0;
    m_bSummaryValid = true;
    ChangedAt(nFirst);
}
