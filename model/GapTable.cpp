// The gap table: bit-plane counts for short gaps, counts per row for long ones, and the rows
// before each gap by blocks.
#include "model/GapTable.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace {

std::uint64_t LowBits(std::uint32_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The bits of v at the set bits of keep, packed to the low end.
std::uint64_t Compact(std::uint64_t v, std::uint64_t keep) {
    std::uint64_t out = 0;
    int k = 0;
    for (; keep != 0; keep &= keep - 1, ++k)
        if (v & keep & (~keep + 1))
            out |= std::uint64_t{1} << k;
    return out;
}

bool Bit(const std::uint64_t* p, std::size_t i) {
    return (p[i / 64] >> (i % 64)) & 1U;
}

} // namespace

void CGapTable::Clear() {
    m_bBatch = false;
    m_bPending = false;
    m_blockDeltas.clear();
    m_gaps.clear();
    m_inSub.clear();
    m_fenwick.clear();
    m_longCounts.clear();
}

void CGapTable::EnsureGaps(std::size_t n) {
    Flush();
    ApplyBlockDeltas();
    while (m_gaps.size() < n) {
        const std::size_t g = m_gaps.size();
        if (g % SUB == 0) {
            std::uint32_t nBefore = 0;
            if (g % BLOCK != 0) {
                nBefore = m_inSub[g / SUB - 1];
                for (std::size_t k = g - SUB; k < g; ++k)
                    nBefore += m_gaps[k].nRows;
            }
            m_inSub.push_back(nBefore);
        }
        m_gaps.push_back(Gap{});
        if (g % BLOCK == 0) {
            // A new block, empty: its Fenwick entry sums the blocks it covers before it.
            const std::size_t i = g / BLOCK + 1;
            const std::size_t low = i & (~i + 1);
            m_fenwick.push_back(BlocksBefore(i - 1) - BlocksBefore(i - low));
        }
    }
}

std::int64_t CGapTable::BlocksBefore(std::size_t nBlocks) const {
    std::int64_t sum = 0;
    for (std::size_t i = nBlocks; i > 0; i &= i - 1)
        sum += m_fenwick[i - 1];
    return sum;
}

std::int64_t CGapTable::RowsBefore(std::size_t g) const {
    assert(!m_bPending && m_blockDeltas.empty());
    if (g == m_gaps.size())
        return g == 0 ? 0 : RowsBefore(g - 1) + m_gaps[g - 1].nRows;
    return BlocksBefore(g / BLOCK) + m_inSub[g / SUB] + InSubBefore(g);
}

std::uint32_t CGapTable::InSubBefore(std::size_t g) const {
    std::uint32_t n = 0;
    for (std::size_t k = g & ~(SUB - 1); k < g; ++k)
        n += m_gaps[k].nRows;
    return n;
}

std::size_t CGapTable::LastGapAtOrBefore(std::int64_t nLimit, std::int64_t nRowWeight,
                                         std::int64_t& nRowsBefore) const {
    const std::size_t n = m_gaps.size();
    assert(!m_bPending && m_blockDeltas.empty());
    nRowsBefore = 0;
    if (n == 0)
        return 0;
    // The last block whose first gap qualifies, then the gaps in it.
    const std::size_t nBlocks = m_fenwick.size();
    std::size_t b = 0;
    std::int64_t sum = 0;
    for (std::size_t step = std::bit_floor(nBlocks); step > 0; step >>= 1) {
        const std::size_t next = b + step;
        if (next >= nBlocks)
            continue;
        const std::int64_t rows = sum + m_fenwick[next - 1];
        if (static_cast<std::int64_t>(next * BLOCK) + nRowWeight * rows <= nLimit) {
            b = next;
            sum = rows;
        }
    }
    // The sub-blocks of the block, then the gaps of the last one that qualifies.
    std::size_t s = b * (BLOCK / SUB);
    const std::size_t nSubEnd = std::min(m_inSub.size(), s + BLOCK / SUB);
    while (s + 1 < nSubEnd &&
           static_cast<std::int64_t>((s + 1) * SUB) + nRowWeight * (sum + m_inSub[s + 1]) <= nLimit)
        ++s;
    std::size_t g = s * SUB;
    std::int64_t rows = sum + m_inSub[s];
    const std::size_t nEnd = std::min(n, g + SUB);
    while (g + 1 < nEnd &&
           static_cast<std::int64_t>(g + 1) + nRowWeight * (rows + m_gaps[g].nRows) <= nLimit) {
        rows += m_gaps[g].nRows;
        ++g;
    }
    if (g + 1 == n &&
        static_cast<std::int64_t>(n) + nRowWeight * (rows + m_gaps[g].nRows) <= nLimit) {
        rows += m_gaps[g].nRows;
        g = n;
    }
    nRowsBefore = rows;
    return g;
}

void CGapTable::SetRows(std::size_t g, std::uint32_t nRows) {
    const std::int64_t nDelta = static_cast<std::int64_t>(nRows) - m_gaps[g].nRows;
    if (nDelta == 0)
        return;
    m_gaps[g].nRows = nRows;
    if (!m_bBatch) {
        const std::size_t nEnd = std::min(m_inSub.size(), (g / BLOCK + 1) * (BLOCK / SUB));
        for (std::size_t k = g / SUB + 1; k < nEnd; ++k)
            m_inSub[k] = static_cast<std::uint32_t>(m_inSub[k] + nDelta);
        for (std::size_t i = g / BLOCK + 1; i <= m_fenwick.size(); i += i & (~i + 1))
            m_fenwick[i - 1] += nDelta;
        return;
    }
    const std::size_t nSub = g / SUB;
    if (m_bPending &&
        (g / BLOCK != (m_nPendingFrom - 1) / (BLOCK / SUB) || nSub + 1 < m_nPendingFrom))
        Flush();
    if (!m_bPending) {
        m_bPending = true;
        m_nPendingFrom = nSub + 1;
        m_nPending = 0;
    }
    // The entries up to this gap's own sub-block take what came before it; the later ones
    // wait.
    for (std::size_t k = m_nPendingFrom; k <= nSub; ++k)
        m_inSub[k] = static_cast<std::uint32_t>(m_inSub[k] + m_nPending);
    m_nPendingFrom = nSub + 1;
    m_nPending += nDelta;
}

void CGapTable::BeginBatch() {
    m_bBatch = true;
}

void CGapTable::EndBatch() {
    Flush();
    ApplyBlockDeltas();
    m_bBatch = false;
}

void CGapTable::ApplyBlockDeltas() {
    const std::size_t n = m_fenwick.size();
    if (m_blockDeltas.size() * 16 < n) {
        for (const BlockDelta& delta : m_blockDeltas)
            for (std::size_t i = delta.nBlock + 1; i <= n; i += i & (~i + 1))
                m_fenwick[i - 1] += delta.nDelta;
    } else {
        for (std::size_t i = n; i > 0; --i) {
            const std::size_t j = i + (i & (~i + 1));
            if (j <= n)
                m_fenwick[j - 1] -= m_fenwick[i - 1];
        }
        for (const BlockDelta& delta : m_blockDeltas)
            m_fenwick[delta.nBlock] += delta.nDelta;
        for (std::size_t i = 1; i <= n; ++i) {
            const std::size_t j = i + (i & (~i + 1));
            if (j <= n)
                m_fenwick[j - 1] += m_fenwick[i - 1];
        }
    }
    m_blockDeltas.clear();
}

void CGapTable::Flush() {
    if (!m_bPending)
        return;
    m_bPending = false;
    const std::size_t b = (m_nPendingFrom - 1) / (BLOCK / SUB);
    const std::size_t nEnd = std::min(m_inSub.size(), (b + 1) * (BLOCK / SUB));
    for (std::size_t k = m_nPendingFrom; k < nEnd; ++k)
        m_inSub[k] = static_cast<std::uint32_t>(m_inSub[k] + m_nPending);
    if (m_nPending != 0)
        m_blockDeltas.push_back({b, m_nPending});
}

void CGapTable::MakeLong(std::size_t g) {
    Gap& gap = m_gaps[g];
    std::vector<std::uint8_t>& counts = m_longCounts[g];
    counts.assign(gap.nRows, 0);
    for (std::uint32_t p = 0; p < gap.nRows; ++p)
        for (int k = 0; k < PLANES; ++k)
            counts[p] = static_cast<std::uint8_t>(
                counts[p] | (((static_cast<unsigned>(gap.planes[k]) >> p) & 1U) << k));
    for (std::uint16_t& plane : gap.planes)
        plane = 0;
    gap.nTracks |= LONG_FLAG;
}

void CGapTable::AddColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull,
                          std::uint32_t nLen) {
    Gap& gap = m_gaps[g];
    gap.nTracks |= 1U << nTrackNo;
    const std::uint32_t nRows = std::max(gap.nRows, nLen);
    if (!(gap.nTracks & LONG_FLAG) && nRows > SHORT_ROWS)
        MakeLong(g);
    if (gap.nTracks & LONG_FLAG) {
        std::vector<std::uint8_t>& counts = m_longCounts[g];
        counts.resize(nRows, 0);
        for (std::uint32_t p = 0; p < nLen; ++p)
            if (Bit(pNonNull, p))
                ++counts[p];
    } else if (nLen > 0) {
        std::uint64_t carry = pNonNull[0] & LowBits(nLen);
        for (int k = 0; k < PLANES && carry != 0; ++k) {
            const std::uint64_t next = gap.planes[k] & carry;
            gap.planes[k] = static_cast<std::uint16_t>(gap.planes[k] ^ carry);
            carry = next;
        }
    }
    SetRows(g, nRows);
}

void CGapTable::RemoveColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull,
                             std::uint32_t nLen) {
    Gap& gap = m_gaps[g];
    gap.nTracks &= ~(1U << nTrackNo);
    if (gap.nTracks & LONG_FLAG) {
        std::vector<std::uint8_t>& counts = m_longCounts[g];
        for (std::uint32_t p = 0; p < nLen; ++p)
            if (Bit(pNonNull, p))
                --counts[p];
    } else if (nLen > 0) {
        std::uint64_t borrow = pNonNull[0] & LowBits(nLen);
        for (int k = 0; k < PLANES && borrow != 0; ++k) {
            const std::uint64_t next = ~std::uint64_t{gap.planes[k]} & borrow;
            gap.planes[k] = static_cast<std::uint16_t>(gap.planes[k] ^ borrow);
            borrow = next;
        }
    }
}

void CGapTable::SetAlone(std::size_t g, int nTrackNo, std::uint32_t nLen) {
    Gap& gap = m_gaps[g];
    assert(!(gap.nTracks & LONG_FLAG) && nLen <= SHORT_ROWS);
    gap.nTracks = nLen > 0 ? 1U << nTrackNo : 0;
    gap.planes[0] = static_cast<std::uint16_t>(LowBits(nLen));
    for (int k = 1; k < PLANES; ++k)
        gap.planes[k] = 0;
    SetRows(g, nLen);
}

bool CGapTable::KeptRows(std::size_t g, std::vector<std::uint64_t>& keep) const {
    const Gap& gap = m_gaps[g];
    if (!(gap.nTracks & LONG_FLAG)) {
        keep.resize(1);
        std::uint64_t any = 0;
        for (const std::uint16_t plane : gap.planes)
            any |= plane;
        keep[0] = any & LowBits(gap.nRows);
        return keep[0] == LowBits(gap.nRows);
    }
    keep.assign((gap.nRows + 63) / 64, 0);
    {
        const std::vector<std::uint8_t>& counts = m_longCounts.at(g);
        std::uint32_t nKept = 0;
        for (std::uint32_t p = 0; p < gap.nRows; ++p) {
            if (counts[p] != 0) {
                keep[p / 64] |= std::uint64_t{1} << (p % 64);
                ++nKept;
            }
        }
        return nKept == gap.nRows;
    }
}

void CGapTable::DropRows(std::size_t g, const std::uint64_t* pKeep) {
    Gap& gap = m_gaps[g];
    if (gap.nTracks & LONG_FLAG) {
        auto it = m_longCounts.find(g);
        std::vector<std::uint8_t>& counts = it->second;
        std::size_t w = 0;
        for (std::uint32_t p = 0; p < gap.nRows; ++p)
            if (Bit(pKeep, p))
                counts[w++] = counts[p];
        counts.resize(w);
        if (w <= SHORT_ROWS) {
            // Back to bit planes: the long form is for the few gaps that need it.
            for (std::size_t p = 0; p < w; ++p)
                for (int k = 0; k < PLANES; ++k)
                    gap.planes[k] = static_cast<std::uint16_t>(
                        gap.planes[k] | (((static_cast<unsigned>(counts[p]) >> k) & 1U) << p));
            gap.nTracks &= ~LONG_FLAG;
            m_longCounts.erase(it);
        }
        SetRows(g, static_cast<std::uint32_t>(w));
        return;
    }
    for (std::uint16_t& plane : gap.planes)
        plane = static_cast<std::uint16_t>(Compact(plane, pKeep[0] & LowBits(gap.nRows)));
    SetRows(g, static_cast<std::uint32_t>(std::popcount(pKeep[0] & LowBits(gap.nRows))));
}

CGapTable::Saved CGapTable::Save(std::size_t g) const {
    const Gap& gap = m_gaps[g];
    Saved saved;
    saved.nTracks = gap.nTracks;
    saved.nRows = gap.nRows;
    std::copy(std::begin(gap.planes), std::end(gap.planes), std::begin(saved.planes));
    if (gap.nTracks & LONG_FLAG)
        saved.longCounts = m_longCounts.at(g);
    return saved;
}

void CGapTable::Restore(std::size_t g, const Saved& saved) {
    Gap& gap = m_gaps[g];
    gap.nTracks = saved.nTracks;
    std::copy(std::begin(saved.planes), std::end(saved.planes), std::begin(gap.planes));
    if (saved.nTracks & LONG_FLAG)
        m_longCounts[g] = saved.longCounts;
    else
        m_longCounts.erase(g);
    SetRows(g, saved.nRows);
}

std::size_t CGapTable::MemoryBytes() const {
    std::size_t n = m_gaps.CapacityBytes() + m_inSub.CapacityBytes() + m_fenwick.CapacityBytes() +
                    m_blockDeltas.capacity() * sizeof(BlockDelta);
    for (const auto& entry : m_longCounts)
        n += entry.second.capacity() + 64;
    return n;
}
