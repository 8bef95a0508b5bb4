// The gap table: bit-plane counts for short gaps, counts per row for long ones, and a Fenwick
// tree of the rows.
#include "model/GapTable.h"

#include <bit>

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
    m_gaps.clear();
    m_fenwick.clear();
    m_longCounts.clear();
}

void CGapTable::EnsureGaps(std::size_t n) {
    while (m_gaps.size() < n) {
        // A new empty gap: its Fenwick entry sums the gaps it covers before it.
        const std::size_t i = m_gaps.size() + 1;
        const std::size_t low = i & (~i + 1);
        m_gaps.push_back(Gap{});
        m_fenwick.push_back(RowsBefore(i - 1) - RowsBefore(i - low));
    }
}

std::int64_t CGapTable::RowsBefore(std::size_t g) const {
    std::int64_t sum = 0;
    for (std::size_t i = g; i > 0; i &= i - 1)
        sum += m_fenwick[i - 1];
    return sum;
}

std::size_t CGapTable::LastGapAtOrBefore(std::int64_t nLimit, std::int64_t nRowWeight,
                                         std::int64_t& nRowsBefore) const {
    const std::size_t n = m_gaps.size();
    std::size_t pos = 0;
    std::int64_t sum = 0;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        const std::size_t next = pos + step;
        if (next > n)
            continue;
        const std::int64_t rows = sum + m_fenwick[next - 1];
        if (static_cast<std::int64_t>(next) + nRowWeight * rows <= nLimit) {
            pos = next;
            sum = rows;
        }
    }
    nRowsBefore = sum;
    return pos;
}

void CGapTable::AddFenwick(std::size_t g, std::int64_t nDelta) {
    if (nDelta == 0)
        return;
    for (std::size_t i = g + 1; i <= m_gaps.size(); i += i & (~i + 1))
        m_fenwick[i - 1] += nDelta;
}

void CGapTable::SetRows(std::size_t g, std::uint32_t nRows) {
    const std::int64_t nDelta = static_cast<std::int64_t>(nRows) - m_gaps[g].nRows;
    m_gaps[g].nRows = nRows;
    if (nDelta == 0)
        return;
    if (m_bBatch)
        m_deltas.emplace_back(g, nDelta);
    else
        AddFenwick(g, nDelta);
}

void CGapTable::EndBatch() {
    m_bBatch = false;
    const std::size_t n = m_gaps.size();
    if (m_deltas.size() * 16 < n) {
        for (const auto& [g, nDelta] : m_deltas)
            AddFenwick(g, nDelta);
    } else {
        // Many changes: the tree made anew from the rows, in one pass.
        for (std::size_t i = 1; i <= n; ++i)
            m_fenwick[i - 1] = m_gaps[i - 1].nRows;
        for (std::size_t i = 1; i <= n; ++i) {
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= n)
                m_fenwick[parent - 1] += m_fenwick[i - 1];
        }
    }
    m_deltas.clear();
}

void CGapTable::MakeLong(std::size_t g) {
    Gap& gap = m_gaps[g];
    std::vector<std::uint8_t>& counts = m_longCounts[g];
    counts.assign(gap.nRows, 0);
    for (std::uint32_t p = 0; p < gap.nRows; ++p)
        for (int k = 0; k < PLANES; ++k)
            counts[p] = static_cast<std::uint8_t>(counts[p] | (((gap.planes[k] >> p) & 1U) << k));
    for (std::uint64_t& plane : gap.planes)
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
            gap.planes[k] ^= carry;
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
            const std::uint64_t next = ~gap.planes[k] & borrow;
            gap.planes[k] ^= borrow;
            borrow = next;
        }
    }
}

bool CGapTable::KeptRows(std::size_t g, std::vector<std::uint64_t>& keep) const {
    const Gap& gap = m_gaps[g];
    if (!(gap.nTracks & LONG_FLAG)) {
        keep.resize(1);
        std::uint64_t any = 0;
        for (const std::uint64_t plane : gap.planes)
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
                    gap.planes[k] |= std::uint64_t{(counts[p] >> k) & 1U} << p;
            gap.nTracks &= ~LONG_FLAG;
            m_longCounts.erase(it);
        }
        SetRows(g, static_cast<std::uint32_t>(w));
        return;
    }
    for (std::uint64_t& plane : gap.planes)
        plane = Compact(plane, pKeep[0] & LowBits(gap.nRows));
    SetRows(g, static_cast<std::uint32_t>(std::popcount(pKeep[0] & LowBits(gap.nRows))));
}

std::size_t CGapTable::MemoryBytes() const {
    std::size_t n = m_gaps.CapacityBytes() + m_fenwick.CapacityBytes();
    for (const auto& entry : m_longCounts)
        n += entry.second.capacity() + 64;
    return n;
}
