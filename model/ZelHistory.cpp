// The steps of the undo history: recording a user input's changes to the tracks, playing them
// back and again, and the stack of steps with its clean point.
#include "model/ZelHistory.h"

#include "model/Prefetch.h"
#include "model/ZelCode.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>
#include <utility>

namespace {

static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t));

constexpr std::uint64_t KIND_BATCH = 1;   // the edit's own splices
constexpr std::uint64_t KIND_SET = 2;     // a token's new values
constexpr std::uint64_t KIND_REALIGN = 3; // a realignment's splices in one track
constexpr std::uint64_t KIND_COMPACT = 4; // a compact step's splice
constexpr std::uint64_t KIND_FIX = 5;     // Nulls a compact step's undo puts right

bool IsBatch(std::uint64_t word) {
    return (word >> 56) == KIND_BATCH || (word >> 56) == KIND_REALIGN;
}

// A header word: kind in bits 56-63, track in bits 48-55, a count or index below.
std::uint64_t HeaderWord(std::uint64_t nKind, int nTrackNo, std::uint64_t nValue) {
    return nKind << 56 | static_cast<std::uint64_t>(nTrackNo) << 48 | nValue;
}
std::uint64_t KindOf(std::uint64_t word) {
    return word >> 56;
}
int TrackOf(std::uint64_t word) {
    return static_cast<int>((word >> 48) & 0xFF);
}
std::uint64_t ValueOf(std::uint64_t word) {
    return word & 0xFFFF'FFFF'FFFF;
}

// A splice's counts: removed in the high half, inserted in the low half.
std::uint64_t CountsWord(std::uint64_t nRemoved, std::uint64_t nInserted) {
    return nRemoved << 32 | nInserted;
}
std::size_t RemovedOf(std::uint64_t word) {
    return static_cast<std::size_t>(word >> 32);
}
std::size_t InsertedOf(std::uint64_t word) {
    return static_cast<std::size_t>(word & 0xFFFF'FFFF);
}

std::uint64_t WordOf(CZelObj* pObj) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pObj));
}
CZelObj* TokenOf(std::uint64_t word) {
    return reinterpret_cast<CZelObj*>(static_cast<std::uintptr_t>(word));
}

// A batch of splices as read from the words: index, counts and the first token word.
struct SpliceWords {
    std::size_t nIndex;
    std::size_t nRemoved;
    std::size_t nInserted;
    std::size_t nTokens; // the word of the first removed token
};

// Reads the batch whose header is at word nAt; returns the word after it.
std::size_t ReadBatch(const std::vector<std::uint64_t>& data, std::size_t nAt,
                      std::vector<SpliceWords>& splices) {
    splices.clear();
    const auto nSplices = static_cast<std::size_t>(ValueOf(data[nAt]));
    std::size_t i = nAt + 1;
    for (std::size_t s = 0; s < nSplices; ++s) {
        SpliceWords splice{static_cast<std::size_t>(data[i]), RemovedOf(data[i + 1]),
                           InsertedOf(data[i + 1]), i + 2};
        splices.push_back(splice);
        i = splice.nTokens + splice.nRemoved + splice.nInserted;
    }
    return i;
}

// The word after the operation whose header is at word nAt.
std::size_t NextOp(const std::vector<std::uint64_t>& data, std::size_t nAt,
                   std::vector<SpliceWords>& splices) {
    switch (KindOf(data[nAt])) {
    case KIND_SET:
        return nAt + 2;
    case KIND_FIX:
        return nAt + 3;
    case KIND_COMPACT:
        return nAt + 4 + RemovedOf(data[nAt + 3]) + InsertedOf(data[nAt + 3]);
    default:
        return ReadBatch(data, nAt, splices);
    }
}

bool IsPlainNull(const CZelObj* pObj) {
    return pObj->m_nType == TYPE_NULL && pObj->m_nIndex == 0 && pObj->m_strText.isEmpty();
}

} // namespace

// A note typed in the middle of a long track makes its realignment change tens of thousands of
// places, and the step's check (Compact) mostly drops them all again. So while it is recorded
// the realignment is kept apart, as the change lists ApplyChanges was given (one entry per
// place, the tokens it took out and the fillers it put in), which the check reads as they
// stand; only a step that keeps its realignment has it turned into words (Pack). The words
// it gives are the very words AddSplice would have written. The realignment kept apart is
// always the last thing recorded: anything else recorded after it packs it first.
struct CSongStep::Recording {
    static constexpr std::uint32_t RAW = NONE - 1; // nBatch: the batch is kept apart
    std::uint32_t nBatch = NONE;                   // the word of the batch being recorded
    std::uint32_t nLastSplice = NONE;              // the word of its last splice
    std::uint32_t nLastOp = NONE;                  // the word of the last batch or set header
    // Per track, the tokens put in less those taken out, but for the realignment kept apart
    // (its own count is in its lists): a track whose count changed makes a step that changed
    // the song, which ChangesSong then knows without reading the words.
    std::array<std::ptrdiff_t, TRACK_COUNT> net{};
    // The realignment kept apart: per track its changes, the tokens it took out, the fillers
    // it put in (in list order), and whether it took out plain Null events only.
    int nRawLast = -1; // the last track with a batch kept apart, in ascending order; -1: none
    std::array<bool, TRACK_COUNT> hasRaw{};
    std::array<bool, TRACK_COUNT> plain{};
    CZelRealigner::Changes made;
    std::array<std::vector<CZelObj*>, TRACK_COUNT> taken;
    std::array<std::vector<CZelObj*>, TRACK_COUNT> put;

    void ClearRaw() {
        for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
            if (!hasRaw[u])
                continue;
            made[u].clear();
            taken[u].clear();
            put[u].clear();
            hasRaw[u] = false;
        }
        nRawLast = -1;
    }
    // Tokens put in less those taken out by the realignment kept apart in track u.
    std::ptrdiff_t RawNet(std::size_t u) const {
        return static_cast<std::ptrdiff_t>(put[u].size()) -
               static_cast<std::ptrdiff_t>(taken[u].size());
    }
    std::size_t Bytes() const {
        std::size_t n = sizeof(Recording);
        for (std::size_t u = 0; u < TRACK_COUNT; ++u)
            n += made[u].capacity() * sizeof(CZelTrack::Change) +
                 (taken[u].capacity() + put[u].capacity()) * sizeof(CZelObj*);
        return n;
    }
};

// One recording's room is kept for the next step: a keystroke then records its realignment
// without asking for memory. (A plain pointer: a step may outlive the thread's objects.)
CSongStep::Recording*& CSongStep::SpareRecording() {
    thread_local Recording* pSpare = nullptr;
    return pSpare;
}

void CSongStep::RecordingDeleter::operator()(Recording* p) const {
    Recording*& pSpare = SpareRecording();
    if (pSpare != nullptr) {
        delete p;
        return;
    }
    p->ClearRaw();
    p->nBatch = p->nLastSplice = p->nLastOp = NONE;
    p->net.fill(0);
    pSpare = p;
}

CSongStep::Recording& CSongStep::Rec() {
    if (!m_pRecording) {
        Recording* p = std::exchange(SpareRecording(), nullptr);
        m_pRecording.reset(p ? p : new Recording);
    }
    return *m_pRecording;
}

CSongStep::CSongStep(CSongStep&& other) noexcept
    : m_data(std::move(other.m_data)), m_pExtra(std::move(other.m_pExtra)),
      m_pRecording(std::move(other.m_pRecording)), m_nCursorBefore(other.m_nCursorBefore),
      m_nCursorAfter(other.m_nCursorAfter), m_nCursorTrackBefore(other.m_nCursorTrackBefore),
      m_nCursorTrackAfter(other.m_nCursorTrackAfter), m_nAnchorBefore(other.m_nAnchorBefore),
      m_nAnchorAfter(other.m_nAnchorAfter), m_bDone(other.m_bDone) {
    other.m_data.clear();
}

CSongStep& CSongStep::operator=(CSongStep&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::move(other.m_data);
        m_pExtra = std::move(other.m_pExtra);
        m_pRecording = std::move(other.m_pRecording);
        m_nCursorBefore = other.m_nCursorBefore;
        m_nCursorAfter = other.m_nCursorAfter;
        m_nCursorTrackBefore = other.m_nCursorTrackBefore;
        m_nCursorTrackAfter = other.m_nCursorTrackAfter;
        m_nAnchorBefore = other.m_nAnchorBefore;
        m_nAnchorAfter = other.m_nAnchorAfter;
        m_bDone = other.m_bDone;
        other.m_data.clear();
    }
    return *this;
}

CSongStep::~CSongStep() {
    Release();
}

void CSongStep::Release() {
    // The realignment kept apart is a step's last record: in the words it is released with
    // the rest (a step with one is rarely released: it is checked at the next idle moment).
    Pack();
    m_pRecording.reset();
    if (IsCompact()) {
        // Done, the tokens the edit took out are outside the tracks; undone, the ones it put in.
        const std::size_t nRemoved = RemovedOf(m_data[3]);
        const std::size_t nFirst = m_bDone ? 4 : 4 + nRemoved;
        const std::size_t nCount = m_bDone ? nRemoved : InsertedOf(m_data[3]);
        for (std::size_t k = 0; k < nCount; ++k)
            delete TokenOf(m_data[nFirst + k]);
        m_data.clear();
        return;
    }
    // A token outside the tracks because of this step: when done, one whose last appearance
    // here is a removal; when undone, one whose first appearance is an insertion. A token
    // appears once in nearly every step; the map is for the rest. (Each replay writes the
    // tokens it takes out by index into their words, so the words name live tokens.)
    std::unordered_map<CZelObj*, bool> removedLast; // token: its deciding appearance a removal
    std::vector<SpliceWords> splices;
    std::size_t nTokens = 0;
    for (std::size_t i = 0; i < m_data.size();) {
        if (!IsBatch(m_data[i])) {
            i = NextOp(m_data, i, splices);
            continue;
        }
        i = ReadBatch(m_data, i, splices);
        for (const SpliceWords& splice : splices)
            nTokens += splice.nRemoved + splice.nInserted;
    }
    if (nTokens == 0)
        return;
    for (std::size_t i = 0; i < m_data.size();) {
        if (!IsBatch(m_data[i])) {
            i = NextOp(m_data, i, splices);
            continue;
        }
        i = ReadBatch(m_data, i, splices);
        for (const SpliceWords& splice : splices) {
            for (std::size_t k = 0; k < splice.nRemoved + splice.nInserted; ++k) {
                CZelObj* pObj = TokenOf(m_data[splice.nTokens + k]);
                const bool bRemoval = k < splice.nRemoved;
                if (m_bDone)
                    removedLast[pObj] = bRemoval;
                else
                    removedLast.emplace(pObj, bRemoval);
            }
        }
    }
    for (const auto& [pObj, bRemoval] : removedLast)
        if (bRemoval == m_bDone)
            delete pObj;
    m_data.clear();
}

void CSongStep::RecordSplice(int nTrackNo, std::size_t nIndex, CZelObj* const* removed,
                             std::size_t nRemoved, CZelObj* const* inserted,
                             std::size_t nInserted) {
    Pack();
    Recording& rec = Rec();
    rec.nBatch = NONE;
    rec.net[static_cast<std::size_t>(nTrackNo)] +=
        static_cast<std::ptrdiff_t>(nInserted) - static_cast<std::ptrdiff_t>(nRemoved);
    // Tokens appended or inserted one after another (a paste at a track's end) extend the
    // last splice instead of making a splice each; so do tokens removed one after another
    // at one index (a Delete walking right).
    if (rec.nLastOp != NONE && KindOf(m_data[rec.nLastOp]) == KIND_BATCH &&
        TrackOf(m_data[rec.nLastOp]) == nTrackNo && ValueOf(m_data[rec.nLastOp]) == 1) {
        std::uint64_t& counts = m_data[rec.nLastOp + 2];
        if (nRemoved == 0 && RemovedOf(counts) == 0 &&
            m_data[rec.nLastOp + 1] + InsertedOf(counts) == nIndex) {
            counts = CountsWord(0, InsertedOf(counts) + nInserted);
            for (std::size_t i = 0; i < nInserted; ++i)
                m_data.push_back(WordOf(inserted[i]));
            return;
        }
        if (nInserted == 0 && InsertedOf(counts) == 0 && m_data[rec.nLastOp + 1] == nIndex) {
            counts = CountsWord(RemovedOf(counts) + nRemoved, 0);
            for (std::size_t i = 0; i < nRemoved; ++i)
                m_data.push_back(WordOf(removed[i]));
            return;
        }
    }
    rec.nLastOp = static_cast<std::uint32_t>(m_data.size());
    m_data.push_back(HeaderWord(KIND_BATCH, nTrackNo, 1));
    m_data.push_back(nIndex);
    m_data.push_back(CountsWord(nRemoved, nInserted));
    for (std::size_t i = 0; i < nRemoved; ++i)
        m_data.push_back(WordOf(removed[i]));
    for (std::size_t i = 0; i < nInserted; ++i)
        m_data.push_back(WordOf(inserted[i]));
}

void CSongStep::BeginBatch(int nTrackNo, bool bRealign) {
    Recording& rec = Rec();
    if (bRealign && nTrackNo > rec.nRawLast) {
        const auto u = static_cast<std::size_t>(nTrackNo);
        rec.nBatch = Recording::RAW;
        rec.nRawLast = nTrackNo;
        rec.hasRaw[u] = true;
        rec.plain[u] = true;
        return;
    }
    Pack();
    BeginBatchWords(nTrackNo, bRealign);
}

void CSongStep::BeginBatchWords(int nTrackNo, bool bRealign) {
    Recording& rec = *m_pRecording;
    rec.nLastOp = rec.nBatch = static_cast<std::uint32_t>(m_data.size());
    m_data.push_back(HeaderWord(bRealign ? KIND_REALIGN : KIND_BATCH, nTrackNo, 0));
}

void CSongStep::AddSplice(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                          std::size_t nInserted) {
    if (pRemoved == nullptr && nInserted == 0)
        return;
    Recording& rec = *m_pRecording;
    if (rec.nBatch != Recording::RAW) {
        rec.net[static_cast<std::size_t>(TrackOf(m_data[rec.nBatch]))] +=
            static_cast<std::ptrdiff_t>(nInserted) - (pRemoved ? 1 : 0);
        AddSpliceWords(nIndex, pRemoved, inserted, nInserted);
        return;
    }
    const auto u = static_cast<std::size_t>(rec.nRawLast);
    rec.made[u].push_back({nIndex, nInserted, pRemoved != nullptr});
    if (pRemoved) {
        rec.taken[u].push_back(pRemoved);
        // The token was just unlinked: reading it now costs nothing.
        rec.plain[u] = rec.plain[u] && IsPlainNull(pRemoved);
    }
    std::vector<CZelObj*>& put = rec.put[u];
    for (std::size_t k = 0; k < nInserted; ++k)
        put.push_back(inserted[k]);
}

void CSongStep::AddSpliceWords(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                               std::size_t nInserted) {
    Recording& rec = *m_pRecording;
    const std::uint64_t nSplices = ValueOf(m_data[rec.nBatch]);
    // The last splice of the batch, when its tokens end the words: a removal right after
    // its removed run joins it when it put nothing in (a Delete of 200 columns is one
    // splice).
    if (nSplices > 0) {
        const std::size_t nLast = rec.nLastSplice;
        std::uint64_t& counts = m_data[nLast + 1];
        if (pRemoved && InsertedOf(counts) == 0 && m_data[nLast] + RemovedOf(counts) == nIndex) {
            counts = CountsWord(RemovedOf(counts) + 1, nInserted);
            m_data.push_back(WordOf(pRemoved));
            for (std::size_t i = 0; i < nInserted; ++i)
                m_data.push_back(WordOf(inserted[i]));
            return;
        }
    }
    m_data[rec.nBatch] =
        HeaderWord(KindOf(m_data[rec.nBatch]), TrackOf(m_data[rec.nBatch]), nSplices + 1);
    rec.nLastSplice = static_cast<std::uint32_t>(m_data.size());
    m_data.push_back(nIndex);
    m_data.push_back(CountsWord(pRemoved ? 1 : 0, nInserted));
    if (pRemoved)
        m_data.push_back(WordOf(pRemoved));
    for (std::size_t i = 0; i < nInserted; ++i)
        m_data.push_back(WordOf(inserted[i]));
}

void CSongStep::Pack() {
    if (!m_pRecording || m_pRecording->nRawLast < 0)
        return;
    Recording& rec = *m_pRecording;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        if (!rec.hasRaw[u])
            continue;
        rec.net[u] += rec.RawNet(u);
        BeginBatchWords(static_cast<int>(u), true);
        std::size_t nTaken = 0;
        CZelObj* const* pPut = rec.put[u].data();
        for (const CZelTrack::Change& change : rec.made[u]) {
            AddSpliceWords(change.nIndex, change.bRemove ? rec.taken[u][nTaken++] : nullptr, pPut,
                           change.nFillers);
            pPut += change.nFillers;
        }
    }
    rec.ClearRaw();
}

void CSongStep::Seal() {
    if (!m_pRecording)
        return;
    const bool bRaw = m_pRecording->nRawLast >= 0;
    Pack();
    m_pRecording.reset();
    if (bRaw)
        m_data.shrink_to_fit();
}

void CSongStep::RecordSet(int nTrackNo, std::size_t nAt, const CZelObj* pObj, std::uint8_t nType,
                          std::int32_t nIndex, const QString& strText) {
    Pack();
    Recording& rec = Rec();
    rec.nBatch = NONE;
    rec.nLastOp = static_cast<std::uint32_t>(m_data.size());
    std::vector<Value>& values = Values();
    m_data.push_back(HeaderWord(KIND_SET, nTrackNo, values.size()));
    m_data.push_back(nAt);
    values.push_back({pObj->m_nType, pObj->m_nIndex, pObj->m_strText});
    values.push_back({nType, nIndex, strText});
}

void CSongStep::SetBefore(const CZelCode& code, int nAnchorCol, const CZelHeader& header) {
    m_nCursorTrackBefore = static_cast<std::uint8_t>(code.m_Cursor.m_nTrackNo);
    m_nCursorBefore = code.Track(m_nCursorTrackBefore).IndexOf(code.m_Cursor.m_pos);
    m_nAnchorBefore = nAnchorCol;
    Values();
    m_pExtra->headers = Headers{header, header};
}

void CSongStep::SetAfter(const CZelCode& code, int nAnchorCol, const CZelHeader& header) {
    m_nCursorTrackAfter = static_cast<std::uint8_t>(code.m_Cursor.m_nTrackNo);
    m_nCursorAfter = code.Track(m_nCursorTrackAfter).IndexOf(code.m_Cursor.m_pos);
    m_nAnchorAfter = nAnchorCol;
    if (m_pExtra && m_pExtra->headers && m_pExtra->headers->before == header)
        m_pExtra->headers.reset();
    else if (m_pExtra && m_pExtra->headers)
        m_pExtra->headers->after = header;
    if (m_pRecording)
        m_pRecording->nBatch = m_pRecording->nLastOp = NONE;
    m_data.shrink_to_fit();
    if (m_pExtra && m_pExtra->values.empty() && !m_pExtra->headers)
        m_pExtra.reset();
    else if (m_pExtra)
        m_pExtra->values.shrink_to_fit();
}

namespace {

// The stretch of a track that a step's splices touched: [nFirst, nEnd) as the track stands
// now, nOld tokens long before the step.
struct Stretch {
    bool bTouched = false;
    std::size_t nFirst = 0;
    std::size_t nEnd = 0;
    std::size_t nOld = 0;

    void Splice(std::size_t nIndex, std::size_t nRemoved, std::size_t nInserted) {
        if (!bTouched) {
            bTouched = true;
            nFirst = nIndex;
            nEnd = nIndex + nRemoved;
            nOld = nRemoved;
        } else {
            const std::size_t nNewFirst = std::min(nFirst, nIndex);
            const std::size_t nNewEnd = std::max(nEnd, nIndex + nRemoved);
            nOld += (nFirst - nNewFirst) + (nNewEnd - nEnd);
            nFirst = nNewFirst;
            nEnd = nNewEnd;
        }
        nEnd = nEnd - nRemoved + nInserted;
    }
};

// The values of tokens [nFirst, nFirst + nCount) of a track.
QStringList ValuesOf(const CZelTrack& track, std::size_t nFirst, std::size_t nCount) {
    QStringList values;
    const CZelTrack::Summary& summary = track.GetSummary();
    for (std::size_t i = nFirst; i < nFirst + nCount; ++i) {
        const CZelObj* pObj = summary.nodes[i];
        values << QString::number(pObj->m_nType) + u' ' + QString::number(pObj->m_nIndex) + u' ' +
                      pObj->m_strText;
    }
    return values;
}

TrackPos PositionOf(const CZelCode& code, int nTrackNo, std::size_t nIndex) {
    const CZelTrack::Nodes& nodes = code.Track(nTrackNo).GetSummary().nodes;
    return TrackPos{nIndex < nodes.size() ? nodes[nIndex] : nullptr, nTrackNo};
}

// The realignment is known to leave the song aligned: the next one may start at its edit.
void MarkAligned(CZelCode& code) {
    for (int t = 0; t < TRACK_COUNT; ++t)
        code.Track(t).MarkUnchanged();
}

} // namespace

bool CSongStep::ChangesSong(CZelCode& code) {
    if (HeadersOf())
        return true;
    // A track whose count of tokens changed has a changed stretch of another length (each
    // splice changes the stretch's length by what it changes the count).
    if (m_pRecording) {
        const Recording& rec = *m_pRecording;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u)
            if (rec.net[u] + (rec.hasRaw[u] ? rec.RawNet(u) : 0) != 0)
                return true;
    }
    Seal();
    if (m_data.empty())
        return false;
    std::array<Stretch, TRACK_COUNT> stretches;
    std::vector<SpliceWords> splices;
    for (std::size_t i = 0; i < m_data.size();) {
        if (KindOf(m_data[i]) == KIND_SET)
            return true; // a token took other values
        const int nTrackNo = TrackOf(m_data[i]);
        i = ReadBatch(m_data, i, splices);
        std::ptrdiff_t nShift = 0;
        for (const SpliceWords& splice : splices) {
            stretches[static_cast<std::size_t>(nTrackNo)].Splice(
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(splice.nIndex) + nShift),
                splice.nRemoved, splice.nInserted);
            nShift += static_cast<std::ptrdiff_t>(splice.nInserted) -
                      static_cast<std::ptrdiff_t>(splice.nRemoved);
        }
    }
    for (const Stretch& stretch : stretches)
        if (stretch.bTouched && stretch.nEnd - stretch.nFirst != stretch.nOld)
            return true;
    std::array<QStringList, TRACK_COUNT> after;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const Stretch& stretch = stretches[static_cast<std::size_t>(t)];
        if (stretch.bTouched)
            after[static_cast<std::size_t>(t)] =
                ValuesOf(code.Track(t), stretch.nFirst, stretch.nEnd - stretch.nFirst);
    }
    // The cursor by its index: the tokens may be others once the step is played back.
    const std::size_t nCursor = code.CursorTrack().IndexOf(code.m_Cursor.m_pos);
    Replay(code, false);
    bool bChanged = false;
    for (int t = 0; t < TRACK_COUNT && !bChanged; ++t) {
        const Stretch& stretch = stretches[static_cast<std::size_t>(t)];
        if (stretch.bTouched)
            bChanged = ValuesOf(code.Track(t), stretch.nFirst, stretch.nOld) !=
                       after[static_cast<std::size_t>(t)];
    }
    if (bChanged) {
        Replay(code, true);
        return true;
    }
    // The song as it was, with its own tokens: earlier steps hold them. This step keeps the
    // tokens it put in and goes with them.
    m_bDone = false;
    code.m_Cursor = PositionOf(code, code.m_Cursor.m_nTrackNo, nCursor);
    return false;
}

namespace {

using Changes = std::vector<CZelTrack::Change>;

// A change list in the form the alignment gives: ascending, one entry per token index, the
// fillers before a token and its removal in one entry.
class CanonicalChanges {
public:
    explicit CanonicalChanges(Changes& changes) : m_changes(changes) { m_changes.clear(); }
    void Filler(std::size_t i) { CZelTrack::AddFiller(m_changes, i); }
    void Remove(std::size_t i) { CZelTrack::AddRemoval(m_changes, i); }

private:
    Changes& m_changes;
};

// The reverse of a track's realignment, as changes of the track it left: its fillers go and a
// filler comes where it took a token out.
// The same entries as CanonicalChanges would make, compared with a list as they come instead
// of kept: most tracks' reverse is what realigning does.
class ChangesMatch {
public:
    explicit ChangesMatch(const Changes& changes) : m_changes(changes) {}
    void Filler(std::size_t i) {
        if (m_bHas && m_entry.nIndex == i && !m_entry.bRemove) {
            ++m_entry.nFillers;
            return;
        }
        Flush();
        m_entry = {i, 1, false};
        m_bHas = true;
    }
    void Remove(std::size_t i) {
        if (m_bHas && m_entry.nIndex == i) {
            m_entry.bRemove = true;
            return;
        }
        Flush();
        m_entry = {i, 0, true};
        m_bHas = true;
    }
    bool Ok() const { return m_bOk; }
    // Whether the entries were the list, all of it.
    bool Done() {
        Flush();
        return m_bOk && m_nNext == m_changes.size();
    }

private:
    void Flush() {
        if (!m_bHas)
            return;
        const CZelTrack::Change* pNext = m_nNext < m_changes.size() ? &m_changes[m_nNext] : nullptr;
        m_bOk = m_bOk && pNext && pNext->nIndex == m_entry.nIndex &&
                pNext->nFillers == m_entry.nFillers && pNext->bRemove == m_entry.bRemove;
        ++m_nNext;
        m_bHas = false;
    }

    const Changes& m_changes;
    CZelTrack::Change m_entry{};
    std::size_t m_nNext = 0;
    bool m_bHas = false;
    bool m_bOk = true;
};

template <class Out>
void AddReverse(Out& out, const CZelTrack::Change& change, std::ptrdiff_t& nShift) {
    const auto nAt = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(change.nIndex) + nShift);
    for (std::size_t k = 0; k < change.nFillers; ++k)
        out.Remove(nAt + k);
    if (change.bRemove)
        out.Filler(nAt + change.nFillers);
    nShift += static_cast<std::ptrdiff_t>(change.nFillers) - (change.bRemove ? 1 : 0);
}

// A token's values.
struct TokenValue {
    std::uint8_t nType;
    std::int32_t nIndex;
    QString strText;
    bool operator==(const TokenValue&) const = default;
};

TokenValue ValueOfToken(const CZelObj* pObj) {
    return {pObj->m_nType, pObj->m_nIndex, pObj->m_strText};
}

// Null events that realigning does not give back: after the realignment of an undo, nRemove
// tokens from index nAt of the track are to be these.
struct Fix {
    std::size_t nAt;
    std::size_t nRemove;
    std::vector<TokenValue> values;
};

// Where changes a (the exact reverse of a realignment; the fillers it puts in stand for the
// tokens aSources, in order) and b (what realigning does), applied to one track, give
// different tokens: the fixes that turn b's result into a's. Both only take out Null events
// and put in Nulls, so the tokens that are not Null stay in both, and the results can differ
// only in the Null events between two of them (a gap): b may take a filler out at one place
// of a gap where a puts one in at another, or a Null the file held does not come back.
// kindAt(x) and tokenAt(x) give the track's token x (from nFrom, the first index either
// list names, up to nCount). False when the lists do not fit the track.
template <class KindAt, class TokenAt>
bool FixesFor(const Changes& a, const std::vector<CZelObj*>& aSources, const Changes& b,
              std::size_t nFrom, std::size_t nCount, const KindAt& kindAt, const TokenAt& tokenAt,
              std::vector<Fix>& fixes) {
    std::size_t ia = 0;
    std::size_t ib = 0;
    std::ptrdiff_t nShiftB = 0; // what b's changes before ib add to the indices
    std::size_t nSource = 0;    // a's fillers before ia
    const auto plain = [&](const CZelTrack::Change& change) {
        for (std::size_t k = 0; k < change.nFillers; ++k)
            if (!IsPlainNull(aSources[nSource + k]))
                return false;
        return true;
    };
    const auto passA = [&] { nSource += a[ia++].nFillers; };
    const auto passB = [&] {
        nShiftB += static_cast<std::ptrdiff_t>(b[ib].nFillers) - (b[ib].bRemove ? 1 : 0);
        ++ib;
    };
    thread_local std::vector<TokenValue> tokensA;
    thread_local std::vector<TokenValue> tokensB;
    // The tokens of the gap [nGap, nEnd] (nEnd not Null, or the end) after the changes from
    // index i on that fall in it.
    const auto build = [&](const Changes& changes, std::size_t i, bool bA, std::size_t nGap,
                           std::size_t nEnd, std::vector<TokenValue>& tokens) {
        tokens.clear();
        std::size_t nNext = nSource;
        for (std::size_t y = nGap; y <= nEnd; ++y) {
            bool bRemove = false;
            if (i < changes.size() && changes[i].nIndex == y) {
                for (std::size_t k = 0; k < changes[i].nFillers; ++k)
                    tokens.push_back(bA ? ValueOfToken(aSources[nNext++])
                                        : TokenValue{TYPE_NULL, 0, QString()});
                bRemove = changes[i].bRemove;
                ++i;
            }
            if (y < nEnd && !bRemove)
                tokens.push_back(ValueOfToken(tokenAt(y)));
        }
    };
    while (ia < a.size() || ib < b.size()) {
        const std::size_t nA = ia < a.size() ? a[ia].nIndex : SIZE_MAX;
        const std::size_t nB = ib < b.size() ? b[ib].nIndex : SIZE_MAX;
        const std::size_t y = std::min(nA, nB);
        if (y > nCount || y < nFrom)
            return false;
        if (nA == nB && a[ia].nFillers == b[ib].nFillers && a[ia].bRemove == b[ib].bRemove &&
            plain(a[ia])) {
            passA();
            passB();
            continue;
        }
        // The lists differ at y: the gap of Null events around it, from the token after the
        // last one before y that is not Null to the first one at or after y that is not (the
        // fillers before a token and its removal belong to the gap it ends or stands in).
        std::size_t nGap = y;
        while (nGap > nFrom && (kindAt(nGap - 1) & CZelType::KIND_NON_NULL) == 0)
            --nGap;
        std::size_t nEnd = y;
        while (nEnd < nCount && (kindAt(nEnd) & CZelType::KIND_NON_NULL) == 0)
            ++nEnd;
        // The entries of the gap before y were the same in both lists.
        while (ia > 0 && a[ia - 1].nIndex >= nGap) {
            --ia;
            nSource -= a[ia].nFillers;
        }
        while (ib > 0 && b[ib - 1].nIndex >= nGap) {
            --ib;
            nShiftB -= static_cast<std::ptrdiff_t>(b[ib].nFillers) - (b[ib].bRemove ? 1 : 0);
        }
        build(a, ia, true, nGap, nEnd, tokensA);
        build(b, ib, false, nGap, nEnd, tokensB);
        if (tokensA != tokensB)
            fixes.push_back({static_cast<std::size_t>(static_cast<std::ptrdiff_t>(nGap) + nShiftB),
                             tokensB.size(), tokensA});
        while (ia < a.size() && a[ia].nIndex <= nEnd)
            passA();
        while (ib < b.size() && b[ib].nIndex <= nEnd)
            passB();
    }
    return nSource == aSources.size();
}

} // namespace

bool CSongStep::IsCompact() const {
    return !m_data.empty() && KindOf(m_data[0]) == KIND_COMPACT;
}

CSongStep::Record CSongStep::Kept() const {
    if (!IsCompact())
        return Record::ALL;
    std::vector<SpliceWords> splices;
    return NextOp(m_data, 0, splices) < m_data.size() ? Record::EDIT_AND_NULLS : Record::EDIT;
}

bool CSongStep::Compact(const CZelCode& code, const CZelRealigner& realigner,
                        std::size_t nMinTokens) {
    if (CompactRecord(code, realigner, nMinTokens)) {
        m_pRecording.reset();
        return true;
    }
    Seal();
    return false;
}

bool CSongStep::CompactRecord(const CZelCode& code, const CZelRealigner& realigner,
                              std::size_t nMinTokens) {
    if (realigner.pfnPlanAlignTrack == nullptr || m_data.empty() || !m_bDone || m_pExtra)
        return false;
    // The edit: one splice in track t. (A token's new values realign only when it turns
    // into a Null event or from one, and then the realignment changes its own slot.)
    const std::uint64_t head = m_data[0];
    const int t = TrackOf(head);
    if (KindOf(head) != KIND_BATCH || ValueOf(head) != 1)
        return false;
    const std::size_t nRemoved = RemovedOf(m_data[2]);
    const std::size_t nInserted = InsertedOf(m_data[2]);
    const std::size_t nAt = 3 + nRemoved + nInserted;
    const auto i = static_cast<std::size_t>(m_data[1]);
    // Then one realignment: a batch per track, in the order of the tracks. The realignment's
    // changes per track as it made them (indices before it), and the tokens it took out:
    // kept apart while recorded, or else read from the words.
    const CZelRealigner::Changes* pMade = nullptr;
    const std::array<std::vector<CZelObj*>, TRACK_COUNT>* pTaken = nullptr;
    std::array<bool, TRACK_COUNT> plain{}; // a track's realignment took out plain Nulls only
    std::size_t nAlignTokens = 0;
    thread_local std::vector<SpliceWords> splices;
    std::array<std::size_t, TRACK_COUNT> batches; // the words of each track's batch
    batches.fill(SIZE_MAX);
    if (m_pRecording && m_pRecording->nRawLast >= 0 && nAt == m_data.size()) {
        const Recording& rec = *m_pRecording;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u)
            nAlignTokens += rec.taken[u].size() + rec.put[u].size();
        pMade = &rec.made;
        pTaken = &rec.taken;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u)
            plain[u] = !rec.hasRaw[u] || rec.plain[u];
    } else {
        Seal();
        int nLast = -1;
        for (std::size_t k = nAt; k < m_data.size();) {
            const int u = TrackOf(m_data[k]);
            if (KindOf(m_data[k]) != KIND_REALIGN || u <= nLast)
                return false;
            nLast = u;
            batches[static_cast<std::size_t>(u)] = k;
            k = ReadBatch(m_data, k, splices);
            for (const SpliceWords& splice : splices)
                nAlignTokens += splice.nRemoved + splice.nInserted;
        }
    }
    if (nAlignTokens == 0 || nAlignTokens < nMinTokens)
        return false;
    if (pMade == nullptr) {
        thread_local CZelRealigner::Changes made;
        thread_local std::array<std::vector<CZelObj*>, TRACK_COUNT> taken;
        for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
            made[u].clear();
            taken[u].clear();
            if (batches[u] == SIZE_MAX)
                continue;
            ReadBatch(m_data, batches[u], splices);
            for (const SpliceWords& splice : splices) {
                for (std::size_t k = 0; k < splice.nRemoved; ++k)
                    taken[u].push_back(TokenOf(m_data[splice.nTokens + k]));
                if (splice.nRemoved == 0) {
                    made[u].push_back({splice.nIndex, splice.nInserted, false});
                    continue;
                }
                for (std::size_t k = 0; k + 1 < splice.nRemoved; ++k)
                    made[u].push_back({splice.nIndex + k, 0, true});
                made[u].push_back({splice.nIndex + splice.nRemoved - 1, splice.nInserted, true});
            }
            plain[u] = std::all_of(taken[u].begin(), taken[u].end(), IsPlainNull);
        }
        pMade = &made;
        pTaken = &taken;
    }
    const CZelRealigner::Changes& made = *pMade;
    const std::array<std::vector<CZelObj*>, TRACK_COUNT>& taken = *pTaken;
    std::size_t nFrom = SIZE_MAX;
    for (std::size_t u = 0; u < TRACK_COUNT; ++u)
        if (!made[u].empty())
            nFrom = std::min(nFrom, made[u].front().nIndex);

    // Where the edit stands once realigned, p: the tokens it put in must stay, in one run.
    const Changes& tMade = made[static_cast<std::size_t>(t)];
    std::ptrdiff_t nShift = 0;
    std::size_t nBeforeEdit = 0; // the fillers before the edit's first token (or the next one)
    for (const CZelTrack::Change& change : tMade) {
        if (change.nIndex < i) {
            nShift += static_cast<std::ptrdiff_t>(change.nFillers) - (change.bRemove ? 1 : 0);
        } else if (change.nIndex == i) {
            nBeforeEdit = change.nFillers;
            if (change.bRemove && nInserted > 0)
                return false;
        } else if (change.nIndex < i + nInserted) {
            return false; // fillers among the tokens put in, or one of them taken out
        }
    }
    const auto p = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + nShift) + nBeforeEdit;
    nFrom = std::min(nFrom, p);

    // Track t as undo leaves it before realigning: the tokens put in replaced by the ones
    // taken out.
    const CZelTrack::Kinds& kinds = code.Track(t).GetSummary().kinds;
    if (p + nInserted > kinds.size())
        return false;
    thread_local std::vector<std::uint8_t> undone;
    undone.assign(kinds.begin() + static_cast<std::ptrdiff_t>(nFrom),
                  kinds.begin() + static_cast<std::ptrdiff_t>(p));
    for (std::size_t k = 0; k < nRemoved; ++k)
        undone.push_back(CZelType::KindOf(TokenOf(m_data[3 + k])->m_nType));
    undone.insert(undone.end(), kinds.begin() + static_cast<std::ptrdiff_t>(p + nInserted),
                  kinds.end());
    thread_local CZelRealigner::Changes planned;
    realigner.pfnPlanAlignTrack(code, t, nFrom, undone.data(), undone.size(), planned);

    // The exact reverse of the realignment, on the song as undo leaves it before realigning.
    thread_local Changes reverse;
    thread_local std::vector<Fix> fixes;
    fixes.clear();
    std::array<std::size_t, TRACK_COUNT + 1> firstFix{};
    // The reverse of track u's realignment into out (ChangesMatch or CanonicalChanges).
    const auto reverseOf = [&](auto& out, std::size_t u) {
        nShift = 0;
        if (static_cast<int>(u) != t) {
            for (std::size_t c = 0; c < made[u].size(); ++c)
                AddReverse(out, made[u][c], nShift);
            return;
        }
        // The edit's place: the fillers before it stay (and go again), the tokens put in
        // are the ones taken out; a token removed right after a pure removal comes back
        // after the tokens taken out.
        bool bEdit = false;
        const auto edit = [&](std::size_t nFillers, bool bRemove) {
            bEdit = true;
            const auto nAtEdit = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + nShift);
            for (std::size_t k = 0; k < nFillers; ++k)
                out.Remove(nAtEdit + k);
            nShift += static_cast<std::ptrdiff_t>(nFillers);
            if (nInserted == 0 && bRemove) {
                out.Filler(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + nShift) +
                           nRemoved);
                nShift -= 1;
            }
            nShift +=
                static_cast<std::ptrdiff_t>(nRemoved) - static_cast<std::ptrdiff_t>(nInserted);
        };
        for (const CZelTrack::Change& change : made[u]) {
            if (!bEdit && change.nIndex > i)
                edit(0, false);
            if (change.nIndex == i)
                edit(change.nFillers, change.bRemove);
            else
                AddReverse(out, change, nShift);
        }
    };
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        firstFix[u] = fixes.size();
        // Mostly realigning does what the reverse does, with plain fillers: the reverse is
        // compared as it comes, and only made when it differs.
        if (plain[u]) {
            ChangesMatch match(planned[u]);
            reverseOf(match, u);
            if (match.Done())
                continue;
        }
        CanonicalChanges out(reverse);
        reverseOf(out, u);
        const CZelTrack::Summary& summary = code.Track(static_cast<int>(u)).GetSummary();
        const bool bFits = static_cast<int>(u) != t
                               ? FixesFor(
                                     reverse, taken[u], planned[u], nFrom, summary.kinds.size(),
                                     [&summary](std::size_t x) { return summary.kinds[x]; },
                                     [&summary](std::size_t x) { return summary.nodes[x]; }, fixes)
                               : FixesFor(
                                     reverse, taken[u], planned[u], nFrom, nFrom + undone.size(),
                                     [nFrom](std::size_t x) { return undone[x - nFrom]; },
                                     [&, this](std::size_t x) -> const CZelObj* {
                                         if (x < p)
                                             return summary.nodes[x];
                                         if (x < p + nRemoved)
                                             return TokenOf(m_data[3 + x - p]);
                                         return summary.nodes[x - nRemoved + nInserted];
                                     },
                                     fixes);
        if (!bFits)
            return false;
    }
    firstFix[TRACK_COUNT] = fixes.size();
    std::size_t nFixTokens = 0;
    for (const Fix& fix : fixes)
        nFixTokens += fix.nRemove + fix.values.size();
    if (nMinTokens > 0 && 2 * nFixTokens > nAlignTokens)
        return false; // the realignment's record is hardly larger

    // Realigning gives the song back: the realignment's record goes, and the tokens it took
    // out with it.
    // They lie spread over memory and each one's deletion reads it: fetched some ahead.
    for (const std::vector<CZelObj*>& tokens : taken) {
        constexpr std::size_t kAhead = 16;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (k + kAhead < tokens.size())
                Prefetch(tokens[k + kAhead]);
            delete tokens[k];
        }
    }
    std::vector<std::uint64_t> data;
    data.reserve(4 + nRemoved + nInserted + 3 * fixes.size());
    data = {HeaderWord(KIND_COMPACT, t, 0), i, p, m_data[2]};
    data.insert(data.end(), m_data.begin() + 3,
                m_data.begin() + static_cast<std::ptrdiff_t>(3 + nRemoved + nInserted));
    for (std::size_t u = 0; u < TRACK_COUNT; ++u) {
        for (std::size_t f = firstFix[u]; f < firstFix[u + 1]; ++f) {
            data.push_back(HeaderWord(KIND_FIX, static_cast<int>(u), Values().size()));
            data.push_back(fixes[f].nAt);
            data.push_back(CountsWord(fixes[f].nRemove, fixes[f].values.size()));
            for (const TokenValue& value : fixes[f].values)
                Values().push_back({value.nType, value.nIndex, value.strText});
        }
    }
    m_data = std::move(data);
    if (m_pExtra)
        m_pExtra->values.shrink_to_fit();
    return true;
}

void CSongStep::Replay(CZelCode& code, bool bForward) {
    // The header words of the operations, to walk them in either order.
    thread_local std::vector<std::size_t> ops;
    ops.clear();
    thread_local std::vector<SpliceWords> splices;
    for (std::size_t i = 0; i < m_data.size();) {
        ops.push_back(i);
        i = NextOp(m_data, i, splices);
    }
    thread_local std::vector<CZelObj*> tokens;
    thread_local std::vector<CZelTrack::Splice> replace;
    for (std::size_t n = 0; n < ops.size(); ++n) {
        const std::size_t nAt = ops[bForward ? n : ops.size() - 1 - n];
        const std::uint64_t header = m_data[nAt];
        CZelTrack& track = code.Track(TrackOf(header));
        if (KindOf(header) == KIND_SET) {
            const auto nValue = static_cast<std::size_t>(ValueOf(header));
            const Value& value = m_pExtra->values[nValue + (bForward ? 1 : 0)];
            const auto nIndex = static_cast<std::size_t>(m_data[nAt + 1]);
            track.TouchedAt(nIndex);
            track.GetSummary().nodes[nIndex]->Set(value.nType, value.nIndex, value.strText);
            continue;
        }
        ReadBatch(m_data, nAt, splices);
        tokens.clear();
        for (const SpliceWords& splice : splices)
            for (std::size_t k = 0; k < splice.nRemoved + splice.nInserted; ++k)
                tokens.push_back(TokenOf(m_data[splice.nTokens + k]));
        replace.clear();
        // Forward, each splice as recorded; backward, the inserted tokens go and the removed
        // ones come back, at indices shifted by the splices before it. The tokens that go are
        // taken by index, and their words name them from now on: a realigning undo or redo of
        // another step may have put new fillers where the recorded ones stood.
        const CZelTrack::Nodes& nodes = track.GetSummary().nodes;
        std::ptrdiff_t nShift = 0;
        std::size_t nToken = 0;
        for (const SpliceWords& splice : splices) {
            CZelObj* const* pRemoved = tokens.data() + nToken;
            CZelObj* const* pInserted = pRemoved + splice.nRemoved;
            if (bForward) {
                replace.push_back({splice.nIndex, splice.nRemoved, splice.nInserted, pInserted});
                for (std::size_t k = 0; k < splice.nRemoved; ++k)
                    m_data[splice.nTokens + k] = WordOf(nodes[splice.nIndex + k]);
            } else {
                const auto nIndex =
                    static_cast<std::size_t>(static_cast<std::ptrdiff_t>(splice.nIndex) + nShift);
                replace.push_back({nIndex, splice.nInserted, splice.nRemoved, pRemoved});
                for (std::size_t k = 0; k < splice.nInserted; ++k)
                    m_data[splice.nTokens + splice.nRemoved + k] = WordOf(nodes[nIndex + k]);
                nShift += static_cast<std::ptrdiff_t>(splice.nInserted) -
                          static_cast<std::ptrdiff_t>(splice.nRemoved);
            }
            nToken += splice.nRemoved + splice.nInserted;
        }
        track.Replace(replace);
    }
}

void CSongStep::ReplayCompact(CZelCode& code, bool bForward, const CZelRealigner& realigner) {
    const std::uint64_t header = m_data[0];
    const int t = TrackOf(header);
    CZelTrack& track = code.Track(t);
    const auto nAt = static_cast<std::size_t>(m_data[bForward ? 1 : 2]);
    // No cursor while the song is realigned: it is set by index afterwards.
    code.m_Cursor = TrackPos{nullptr, t};
    {
        const std::size_t nRemoved = RemovedOf(m_data[3]);
        const std::size_t nInserted = InsertedOf(m_data[3]);
        // Forward the removed tokens go and the inserted ones come; backward the reverse.
        const std::size_t nGo = bForward ? 4 : 4 + nRemoved;
        const std::size_t nGoCount = bForward ? nRemoved : nInserted;
        const std::size_t nCome = bForward ? 4 + nRemoved : 4;
        const std::size_t nComeCount = bForward ? nInserted : nRemoved;
        const CZelTrack::Nodes& nodes = track.GetSummary().nodes;
        for (std::size_t k = 0; k < nGoCount; ++k)
            m_data[nGo + k] = WordOf(nodes[nAt + k]);
        thread_local std::vector<CZelObj*> come;
        come.clear();
        for (std::size_t k = 0; k < nComeCount; ++k)
            come.push_back(TokenOf(m_data[nCome + k]));
        track.Replace({{nAt, nGoCount, nComeCount, come.data()}});
    }
    realigner.pfnAlignTrack(code, t);
    if (bForward)
        return;
    // The Nulls realigning did not give back, track by track.
    thread_local std::vector<CZelTrack::Splice> splices;
    thread_local std::vector<CZelObj*> made;
    thread_local std::vector<CZelObj*> gone;
    std::vector<SpliceWords> batch;
    bool bFixed = false;
    for (std::size_t k = NextOp(m_data, 0, batch); k < m_data.size();) {
        const int u = TrackOf(m_data[k]);
        CZelTrack& fixed = code.Track(u);
        const CZelTrack::Nodes& nodes = fixed.GetSummary().nodes;
        splices.clear();
        made.clear();
        gone.clear();
        for (; k < m_data.size() && TrackOf(m_data[k]) == u; k += 3) {
            const std::size_t nFirst = ValueOf(m_data[k]);
            const std::size_t nRemove = RemovedOf(m_data[k + 2]);
            const std::size_t nInsert = InsertedOf(m_data[k + 2]);
            const std::size_t nFix = m_data[k + 1];
            for (std::size_t r = 0; r < nRemove; ++r)
                gone.push_back(nodes[nFix + r]);
            for (std::size_t n = 0; n < nInsert; ++n) {
                auto* pObj = new CZelObj;
                const Value& value = m_pExtra->values[nFirst + n];
                pObj->Set(value.nType, value.nIndex, value.strText);
                made.push_back(pObj);
            }
            splices.push_back({nFix, nRemove, nInsert, nullptr});
        }
        std::size_t nMade = 0;
        for (CZelTrack::Splice& splice : splices) {
            splice.pInsert = made.data() + nMade;
            nMade += splice.nInsert;
        }
        fixed.Replace(splices);
        for (CZelObj* pObj : gone)
            delete pObj;
        bFixed = true;
    }
    if (bFixed)
        MarkAligned(code);
}

void CSongStep::Undo(CZelCode& code, CZelHeader& header, const CZelRealigner& realigner) {
    Seal();
    if (IsCompact()) {
        ReplayCompact(code, false, realigner);
    } else {
        Replay(code, false);
        MarkAligned(code);
    }
    if (const Headers* pHeaders = HeadersOf())
        header = pHeaders->before;
    code.m_Cursor = PositionOf(code, m_nCursorTrackBefore, m_nCursorBefore);
    m_bDone = false;
}

void CSongStep::Redo(CZelCode& code, CZelHeader& header, const CZelRealigner& realigner) {
    Seal();
    if (IsCompact()) {
        ReplayCompact(code, true, realigner);
    } else {
        Replay(code, true);
        MarkAligned(code);
    }
    if (const Headers* pHeaders = HeadersOf())
        header = pHeaders->after;
    code.m_Cursor = PositionOf(code, m_nCursorTrackAfter, m_nCursorAfter);
    m_bDone = true;
}

std::size_t CSongStep::MemoryBytes() const {
    std::size_t n = m_data.capacity() * sizeof(std::uint64_t);
    if (m_pExtra)
        n += sizeof(Extra) + m_pExtra->values.capacity() * sizeof(Value);
    if (m_pRecording)
        n += m_pRecording->Bytes();
    return n;
}

std::vector<CSongStep::Value>& CSongStep::Values() {
    if (!m_pExtra)
        m_pExtra = std::make_unique<Extra>();
    return m_pExtra->values;
}

void CZelHistory::Push(CSongStep&& step) {
    step.Seal();
    Add(std::move(step));
}

void CZelHistory::Add(CSongStep&& step) {
    m_bPending = false;
    if (m_nClean > m_nIndex)
        m_nClean = SIZE_MAX;
    while (m_steps.size() > m_nIndex)
        m_steps.pop_back();
    m_steps.push_back(std::move(step));
    ++m_nIndex;
}

void CZelHistory::Push(CSongStep&& step, const CZelCode& code) {
    step.Compact(code, m_realigner, m_nCompactFrom);
    Add(std::move(step));
}

void CZelHistory::PushPending(CSongStep&& step) {
    Add(std::move(step));
    m_bPending = true;
}

void CZelHistory::CompactPending(const CZelCode& code) {
    if (!m_bPending)
        return;
    m_bPending = false;
    m_steps.back().Compact(code, m_realigner, m_nCompactFrom);
}

const CSongStep& CZelHistory::Undo(CZelCode& code, CZelHeader& header) {
    CompactPending(code);
    CSongStep& step = m_steps[--m_nIndex];
    step.Undo(code, header, m_realigner);
    return step;
}

const CSongStep& CZelHistory::Redo(CZelCode& code, CZelHeader& header) {
    CompactPending(code);
    CSongStep& step = m_steps[m_nIndex++];
    step.Redo(code, header, m_realigner);
    return step;
}

void CZelHistory::Clear() {
    m_bPending = false;
    m_steps.clear();
    m_nIndex = 0;
    m_nClean = 0;
}

std::size_t CZelHistory::MemoryBytes() const {
    std::size_t n = m_steps.size() * sizeof(CSongStep);
    for (const CSongStep& step : m_steps)
        n += step.MemoryBytes();
    return n;
}

std::size_t CZelHistory::CompactCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_steps.begin(), m_steps.end(), [](const CSongStep& step) { return step.IsCompact(); }));
}
