// The steps of the undo history: recording a user input's changes to the tracks, playing them
// back and again, and the stack of steps with its clean point.
#include "model/ZelHistory.h"

#include "model/ZelCode.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>
#include <utility>

namespace {

static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t));

constexpr std::uint64_t KIND_BATCH = 1;
constexpr std::uint64_t KIND_SET = 2;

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

} // namespace

CZelEditStep::CZelEditStep(CZelEditStep&& other) noexcept
    : m_data(std::move(other.m_data)), m_values(std::move(other.m_values)),
      m_pHeaders(std::move(other.m_pHeaders)), m_nBatch(other.m_nBatch),
      m_nLastSplice(other.m_nLastSplice), m_nLastOp(other.m_nLastOp),
      m_cursorBefore(other.m_cursorBefore), m_cursorAfter(other.m_cursorAfter),
      m_nAnchorBefore(other.m_nAnchorBefore), m_nAnchorAfter(other.m_nAnchorAfter),
      m_bDone(other.m_bDone) {
    other.m_data.clear();
    other.m_values.clear();
}

CZelEditStep& CZelEditStep::operator=(CZelEditStep&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::move(other.m_data);
        m_values = std::move(other.m_values);
        m_pHeaders = std::move(other.m_pHeaders);
        m_nBatch = other.m_nBatch;
        m_nLastSplice = other.m_nLastSplice;
        m_nLastOp = other.m_nLastOp;
        m_cursorBefore = other.m_cursorBefore;
        m_cursorAfter = other.m_cursorAfter;
        m_nAnchorBefore = other.m_nAnchorBefore;
        m_nAnchorAfter = other.m_nAnchorAfter;
        m_bDone = other.m_bDone;
        other.m_data.clear();
        other.m_values.clear();
    }
    return *this;
}

CZelEditStep::~CZelEditStep() {
    Release();
}

void CZelEditStep::Release() {
    // A token outside the tracks because of this step: when done, one whose last appearance
    // here is a removal; when undone, one whose first appearance is an insertion. A token
    // appears once in nearly every step; the map is for the rest.
    std::unordered_map<CZelObj*, bool> removedLast; // token: its deciding appearance a removal
    std::vector<SpliceWords> splices;
    std::size_t nTokens = 0;
    for (std::size_t i = 0; i < m_data.size();) {
        if (KindOf(m_data[i]) == KIND_SET) {
            i += 2;
            continue;
        }
        i = ReadBatch(m_data, i, splices);
        for (const SpliceWords& splice : splices)
            nTokens += splice.nRemoved + splice.nInserted;
    }
    if (nTokens == 0)
        return;
    for (std::size_t i = 0; i < m_data.size();) {
        if (KindOf(m_data[i]) == KIND_SET) {
            i += 2;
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

void CZelEditStep::RecordSplice(int nTrackNo, std::size_t nIndex, CZelObj* const* removed,
                                std::size_t nRemoved, CZelObj* const* inserted,
                                std::size_t nInserted) {
    m_nBatch = SIZE_MAX;
    // Tokens appended or inserted one after another (a paste at a track's end) extend the
    // last splice instead of making a splice each.
    if (nRemoved == 0 && m_nLastOp != SIZE_MAX && KindOf(m_data[m_nLastOp]) == KIND_BATCH &&
        TrackOf(m_data[m_nLastOp]) == nTrackNo && ValueOf(m_data[m_nLastOp]) == 1) {
        std::uint64_t& counts = m_data[m_nLastOp + 2];
        if (RemovedOf(counts) == 0 && m_data[m_nLastOp + 1] + InsertedOf(counts) == nIndex) {
            counts = CountsWord(0, InsertedOf(counts) + nInserted);
            for (std::size_t i = 0; i < nInserted; ++i)
                m_data.push_back(WordOf(inserted[i]));
            return;
        }
    }
    m_nLastOp = m_data.size();
    m_data.push_back(HeaderWord(KIND_BATCH, nTrackNo, 1));
    m_data.push_back(nIndex);
    m_data.push_back(CountsWord(nRemoved, nInserted));
    for (std::size_t i = 0; i < nRemoved; ++i)
        m_data.push_back(WordOf(removed[i]));
    for (std::size_t i = 0; i < nInserted; ++i)
        m_data.push_back(WordOf(inserted[i]));
}

void CZelEditStep::BeginBatch(int nTrackNo) {
    m_nLastOp = m_nBatch = m_data.size();
    m_data.push_back(HeaderWord(KIND_BATCH, nTrackNo, 0));
}

void CZelEditStep::AddSplice(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                             std::size_t nInserted) {
    if (pRemoved == nullptr && nInserted == 0)
        return;
    const std::uint64_t nSplices = ValueOf(m_data[m_nBatch]);
    // The last splice of the batch, when its tokens end the words: a removal right after
    // its removed run joins it when it put nothing in (a Delete of 200 columns is one
    // splice).
    if (nSplices > 0) {
        const std::size_t nLast = m_nLastSplice;
        std::uint64_t& counts = m_data[nLast + 1];
        if (pRemoved && InsertedOf(counts) == 0 && m_data[nLast] + RemovedOf(counts) == nIndex) {
            counts = CountsWord(RemovedOf(counts) + 1, nInserted);
            m_data.push_back(WordOf(pRemoved));
            for (std::size_t i = 0; i < nInserted; ++i)
                m_data.push_back(WordOf(inserted[i]));
            return;
        }
    }
    m_data[m_nBatch] = HeaderWord(KIND_BATCH, TrackOf(m_data[m_nBatch]), nSplices + 1);
    m_nLastSplice = m_data.size();
    m_data.push_back(nIndex);
    m_data.push_back(CountsWord(pRemoved ? 1 : 0, nInserted));
    if (pRemoved)
        m_data.push_back(WordOf(pRemoved));
    for (std::size_t i = 0; i < nInserted; ++i)
        m_data.push_back(WordOf(inserted[i]));
}

void CZelEditStep::RecordSet(int nTrackNo, CZelObj* pObj, std::uint8_t nType, std::int32_t nIndex,
                             const QString& strText) {
    m_nBatch = SIZE_MAX;
    m_nLastOp = m_data.size();
    m_data.push_back(HeaderWord(KIND_SET, nTrackNo, m_values.size()));
    m_data.push_back(WordOf(pObj));
    m_values.push_back({pObj, pObj->m_nType, pObj->m_nIndex, pObj->m_strText});
    m_values.push_back({pObj, nType, nIndex, strText});
}

void CZelEditStep::SetBefore(const TrackPos& cursor, int nAnchorCol, const CZelHeader& header) {
    m_cursorBefore = cursor;
    m_nAnchorBefore = nAnchorCol;
    m_pHeaders.reset();
    m_pHeaders = std::make_unique<Headers>(Headers{header, header});
}

void CZelEditStep::SetAfter(const TrackPos& cursor, int nAnchorCol, const CZelHeader& header) {
    m_cursorAfter = cursor;
    m_nAnchorAfter = nAnchorCol;
    if (m_pHeaders && m_pHeaders->before == header)
        m_pHeaders.reset();
    else if (m_pHeaders)
        m_pHeaders->after = header;
    m_nBatch = m_nLastOp = SIZE_MAX;
    m_data.shrink_to_fit();
    m_values.shrink_to_fit();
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

} // namespace

bool CZelEditStep::ChangesSong(CZelCode& code) {
    if (m_pHeaders)
        return true;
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
    const CZelTrack::Summary& cursorSummary = code.CursorTrack().GetSummary();
    const std::size_t nCursor =
        code.m_Cursor.m_pos
            ? static_cast<std::size_t>(std::find(cursorSummary.nodes.begin(),
                                                 cursorSummary.nodes.end(), code.m_Cursor.m_pos) -
                                       cursorSummary.nodes.begin())
            : cursorSummary.nodes.size();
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
    const CZelTrack::Summary& summary = code.CursorTrack().GetSummary();
    code.m_Cursor.m_pos = nCursor < summary.nodes.size() ? summary.nodes[nCursor] : nullptr;
    return false;
}

void CZelEditStep::Replay(CZelCode& code, bool bForward) {
    // The header words of the operations, to walk them in either order.
    thread_local std::vector<std::size_t> ops;
    ops.clear();
    thread_local std::vector<SpliceWords> splices;
    for (std::size_t i = 0; i < m_data.size();) {
        ops.push_back(i);
        if (KindOf(m_data[i]) == KIND_SET)
            i += 2;
        else
            i = ReadBatch(m_data, i, splices);
    }
    thread_local std::vector<CZelObj*> tokens;
    thread_local std::vector<CZelTrack::Splice> replace;
    for (std::size_t n = 0; n < ops.size(); ++n) {
        const std::size_t nAt = ops[bForward ? n : ops.size() - 1 - n];
        const std::uint64_t header = m_data[nAt];
        CZelTrack& track = code.Track(TrackOf(header));
        if (KindOf(header) == KIND_SET) {
            const auto nValue = static_cast<std::size_t>(ValueOf(header));
            const Value& value = m_values[nValue + (bForward ? 1 : 0)];
            value.pObj->Set(value.nType, value.nIndex, value.strText);
            continue;
        }
        ReadBatch(m_data, nAt, splices);
        tokens.clear();
        for (const SpliceWords& splice : splices)
            for (std::size_t k = 0; k < splice.nRemoved + splice.nInserted; ++k)
                tokens.push_back(TokenOf(m_data[splice.nTokens + k]));
        replace.clear();
        // Forward, each splice as recorded; backward, the inserted tokens go and the removed
        // ones come back, at indices shifted by the splices before it.
        std::ptrdiff_t nShift = 0;
        std::size_t nToken = 0;
        for (const SpliceWords& splice : splices) {
            CZelObj* const* pRemoved = tokens.data() + nToken;
            CZelObj* const* pInserted = pRemoved + splice.nRemoved;
            if (bForward) {
                replace.push_back({splice.nIndex, splice.nRemoved, splice.nInserted, pInserted});
            } else {
                replace.push_back(
                    {static_cast<std::size_t>(static_cast<std::ptrdiff_t>(splice.nIndex) + nShift),
                     splice.nInserted, splice.nRemoved, pRemoved});
                nShift += static_cast<std::ptrdiff_t>(splice.nInserted) -
                          static_cast<std::ptrdiff_t>(splice.nRemoved);
            }
            nToken += splice.nRemoved + splice.nInserted;
        }
        track.Replace(replace);
    }
}

void CZelEditStep::Undo(CZelCode& code, CZelHeader& header) {
    Replay(code, false);
    if (m_pHeaders)
        header = m_pHeaders->before;
    code.m_Cursor = m_cursorBefore;
    m_bDone = false;
}

void CZelEditStep::Redo(CZelCode& code, CZelHeader& header) {
    Replay(code, true);
    if (m_pHeaders)
        header = m_pHeaders->after;
    code.m_Cursor = m_cursorAfter;
    m_bDone = true;
}

std::size_t CZelEditStep::MemoryBytes() const {
    std::size_t n = m_data.capacity() * sizeof(std::uint64_t) + m_values.capacity() * sizeof(Value);
    if (m_pHeaders)
        n += sizeof(Headers);
    return n;
}

void CZelHistory::Push(CZelEditStep&& step) {
    if (m_nClean > m_nIndex)
        m_nClean = SIZE_MAX;
    while (m_steps.size() > m_nIndex)
        m_steps.pop_back();
    m_steps.push_back(std::move(step));
    ++m_nIndex;
}

const CZelEditStep& CZelHistory::Undo(CZelCode& code, CZelHeader& header) {
    CZelEditStep& step = m_steps[--m_nIndex];
    step.Undo(code, header);
    return step;
}

const CZelEditStep& CZelHistory::Redo(CZelCode& code, CZelHeader& header) {
    CZelEditStep& step = m_steps[m_nIndex++];
    step.Redo(code, header);
    return step;
}

void CZelHistory::Clear() {
    m_steps.clear();
    m_nIndex = 0;
    m_nClean = 0;
}

std::size_t CZelHistory::MemoryBytes() const {
    std::size_t n = m_steps.size() * sizeof(CZelEditStep);
    for (const CZelEditStep& step : m_steps)
        n += step.MemoryBytes();
    return n;
}
