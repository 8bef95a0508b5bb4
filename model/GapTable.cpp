// The gap table: bit-plane counts for short gaps, counts per row for long ones, the gaps in
// pages that take gaps in and out in the middle, and the rows before each gap by pages and
// groups.
#include "model/GapTable.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace {

// A 64-bit value cannot be shifted by 64, so n of 64 or more is answered apart with all bits set.
// LowBits(3) is 0b111 and LowBits(0) is 0.
std::uint64_t LowBits(std::uint32_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The bits of v at the set bits of keep, packed to the low end.
std::uint64_t Compact(std::uint64_t v, std::uint64_t keep) {
    // Each pass isolates the lowest set bit of keep, copies v's bit at that place to bit k, and
    // clears it from keep. With v 0b1001 and keep 0b1010, bit 1 of v is 0 and bit 3 is 1, so the
    // result is 0b10.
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

// The lowest set bit alone: 4 for 12. For entry i of a Fenwick tree it is the number of pages the
// entry sums and also the step to the next entry that includes them. Walks must start at 1 or
// above, since a step of 0 would never end.
std::size_t LowBit(std::size_t i) {
    return i & (~i + 1);
}

} // namespace

// The slow half of Find, for a gap outside the hinted page. The page after the hint is tried
// first, as a walk in gap order goes there next. g must be below m_nGaps: a larger one would still
// land in the last page, with nAt past its end.
CGapTable::Where CGapTable::FindElsewhere(std::size_t g) const {
    std::size_t p = m_hint.nPage.load(std::memory_order_relaxed);
    const std::size_t nPages = m_pages.size();
    if (p + 1 < nPages && g >= m_pageStart[p + 1] && g < m_pageStart[p + 2]) {
        ++p;
    } else {
        // The search leaves out the last entry of m_pageStart, which is the gap count and no page.
        // upper_bound gives the first page that starts after g, so the one before it holds g: with
        // starts 0, 960 and 1920, gap 960 is in page 1.
        const auto it = std::upper_bound(
            m_pageStart.begin(), m_pageStart.begin() + static_cast<std::ptrdiff_t>(nPages), g);
        p = static_cast<std::size_t>(it - m_pageStart.begin()) - 1;
    }
    m_hint.nPage.store(p, std::memory_order_relaxed);
    const std::size_t nAt = g - m_pageStart[p];
    return {p, nAt, m_refs[p].pGaps + nAt};
}

// m_refs is not copied, because its pointers lead into the other table's pages; Refer builds it
// from the pages copied here.
CGapTable::CGapTable(const CGapTable& other)
    : m_pages(other.m_pages), m_pageStart(other.m_pageStart), m_fenRows(other.m_fenRows),
      m_fenGaps(other.m_fenGaps), m_nGaps(other.m_nGaps), m_long(other.m_long),
      m_freeLong(other.m_freeLong), m_bBatch(other.m_bBatch), m_bPending(other.m_bPending),
      m_nPendingPage(other.m_nPendingPage), m_nPendingFrom(other.m_nPendingFrom),
      m_nPending(other.m_nPending), m_pageDeltas(other.m_pageDeltas) {
    Refer();
}

CGapTable& CGapTable::operator=(const CGapTable& other) {
    // The copy is made aside, so one that throws leaves this table as it was. The move hands over
    // the page buffers themselves, so the pointers in the copy's m_refs stay right.
    if (this != &other) {
        CGapTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Reads m_pageStart, which must be up to date first. Whatever may move a page's gaps in memory has
// to renew its ref, or Find returns a pointer into the old buffer.
void CGapTable::Refer() {
    m_refs.resize(m_pages.size());
    for (std::size_t p = 0; p < m_pages.size(); ++p)
        m_refs[p] = {m_pageStart[p], m_pages[p].gaps.size(), m_pages[p].gaps.data()};
}

void CGapTable::Clear() {
    m_bBatch = false;
    m_bPending = false;
    m_pageDeltas.clear();
    m_pages.clear();
    // m_pageStart has one entry more than there are pages, even with no page. The hint can stay as
    // it is, since Find checks it against the size of m_refs.
    m_pageStart.assign(1, 0);
    m_refs.clear();
    m_fenRows.clear();
    m_fenGaps.clear();
    m_nGaps = 0;
    m_long.clear();
    m_freeLong.clear();
}

std::int64_t CGapTable::PagesBefore(std::size_t nPages,
                                    const std::vector<std::int64_t>& tree) const {
    std::int64_t sum = 0;
    // Clearing the lowest set bit steps to the entry that ends where this one begins: for 6 pages,
    // entry 6 (pages 5 and 6, counted from 1), then entry 4 (pages 1 to 4).
    for (std::size_t i = nPages; i > 0; i &= i - 1)
        sum += tree[i - 1];
    return sum;
}

void CGapTable::AddTo(std::vector<std::int64_t>& tree, std::size_t p, std::int64_t nDelta) {
    // Visits the entries whose range includes page p: in a tree of 8, p = 4 changes entries 5, 6
    // and 8.
    for (std::size_t i = p + 1; i <= tree.size(); i += LowBit(i))
        tree[i - 1] += nDelta;
}

// Needs m_nGaps and each page's nRows to be right already. The row tree is taken from those sums,
// so changes waiting in m_pageDeltas must be applied before: added afterwards they would count
// twice, or go to a page that has since moved.
void CGapTable::Reindex() {
    const std::size_t nPages = m_pages.size();
    m_pageStart.resize(nPages + 1);
    m_fenRows.resize(nPages);
    m_fenGaps.resize(nPages);
    std::size_t nStart = 0;
    for (std::size_t p = 0; p < nPages; ++p) {
        m_pageStart[p] = nStart;
        nStart += m_pages[p].gaps.size();
        m_fenRows[p] = m_pages[p].nRows;
        m_fenGaps[p] = static_cast<std::int64_t>(m_pages[p].gaps.size());
    }
    m_pageStart[nPages] = nStart;
    assert(nStart == m_nGaps);
    Refer();
    // Builds both trees in one pass: when entry i is reached it is complete, and it is added to
    // the next entry that includes it.
    for (std::size_t i = 1; i <= nPages; ++i) {
        const std::size_t j = i + LowBit(i);
        if (j <= nPages) {
            m_fenRows[j - 1] += m_fenRows[i - 1];
            m_fenGaps[j - 1] += m_fenGaps[i - 1];
        }
    }
}

// The entries before group k must be right and the groups before it full, since the sum starts
// from entry k - 1 plus the rows of that group. It also sets the page's nRows, even when no group
// from k on is left, but the trees are the caller's to update.
void CGapTable::Regroup(std::size_t p, std::size_t k) {
    Page& page = m_pages[p];
    const std::size_t nGroups = (page.gaps.size() + SUB - 1) / SUB;
    page.inPage.resize(nGroups);
    std::int64_t sum = 0;
    if (k > 0) {
        sum = page.inPage[k - 1];
        for (std::size_t i = (k - 1) * SUB; i < k * SUB; ++i)
            sum += page.gaps[i].nRows;
    }
    for (std::size_t q = k; q < nGroups; ++q) {
        page.inPage[q] = static_cast<std::uint32_t>(sum);
        const std::size_t nEnd = std::min(page.gaps.size(), (q + 1) * SUB);
        for (std::size_t i = q * SUB; i < nEnd; ++i)
            sum += page.gaps[i].nRows;
    }
    page.nRows = sum;
}

void CGapTable::EnsureGaps(std::size_t n) {
    // Pending rows go in first: new groups start from page.nRows, which lacks them until Flush,
    // and Reindex needs m_pageDeltas empty.
    Flush();
    ApplyPageDeltas();
    if (n <= m_nGaps)
        return;
    bool bNewPage = false;
    const std::size_t nLast = m_pages.empty() ? 0 : m_pages.size() - 1;
    const std::size_t nOld = m_nGaps;
    while (m_nGaps < n) {
        // The last page is filled before another is begun: growing from 950 to 2000 gaps adds 10
        // to the last page, then makes pages of 960 and 80.
        if (m_pages.empty() || m_pages.back().gaps.size() >= PAGE_FILL) {
            m_pages.emplace_back();
            m_pages.back().gaps.reserve(PAGE_MAX);
            bNewPage = true;
        }
        Page& page = m_pages.back();
        const std::size_t nHad = page.gaps.size();
        const std::size_t k = std::min(PAGE_FILL - nHad, n - m_nGaps);
        page.gaps.resize(nHad + k);
        // The new gaps hold no rows: every new group starts after all of the page's rows.
        page.inPage.resize((nHad + k + SUB - 1) / SUB, static_cast<std::uint32_t>(page.nRows));
        m_nGaps += k;
    }
    if (bNewPage) {
        Reindex();
    } else {
        // Without a new page only the last one grew, so its end, its entry in the gap tree and its
        // ref are all that changed. The row tree stands, as the new gaps have no rows.
        m_pageStart.back() = m_nGaps;
        AddTo(m_fenGaps, nLast, static_cast<std::int64_t>(m_nGaps - nOld));
        m_refs[nLast] = {m_pageStart[nLast], m_pages[nLast].gaps.size(),
                         m_pages[nLast].gaps.data()};
    }
}

// Cuts the page into near-equal pieces of at most PAGE_MAX / 2 gaps, which leaves each room to
// grow: 1025 gaps make three pieces of 342, 342 and 341. Starts, refs and trees are stale
// afterwards, so the caller must call Reindex, and references into m_pages no longer hold.
void CGapTable::SplitPage(std::size_t p) {
    std::vector<Gap> gaps = std::move(m_pages[p].gaps);
    const std::size_t nHalf = PAGE_MAX / 2;
    const std::size_t nPieces = (gaps.size() + nHalf - 1) / nHalf;
    const std::size_t nEach = (gaps.size() + nPieces - 1) / nPieces;
    std::vector<Page> pieces(nPieces);
    for (std::size_t k = 0; k < nPieces; ++k) {
        const std::size_t nFrom = k * nEach;
        const std::size_t nTo = std::min(gaps.size(), nFrom + nEach);
        pieces[k].gaps.reserve(PAGE_MAX);
        pieces[k].gaps.assign(gaps.begin() + static_cast<std::ptrdiff_t>(nFrom),
                              gaps.begin() + static_cast<std::ptrdiff_t>(nTo));
    }
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(p));
    m_pages.insert(m_pages.begin() + static_cast<std::ptrdiff_t>(p),
                   std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    for (std::size_t k = 0; k < nPieces; ++k)
        Regroup(p + k, 0);
}

void CGapTable::InsertGaps(std::size_t g, std::size_t n) {
    assert(!m_bBatch);
    if (n == 0)
        return;
    Flush();
    ApplyPageDeltas();
    if (g >= m_nGaps) {
        EnsureGaps(m_nGaps + n);
        return;
    }
    // The gaps go into the page that holds g, even when g is its first gap. Only the groups from
    // g's own on are summed again, as those before it have not moved.
    const Where w = Find(g);
    Page& page = m_pages[w.nPage];
    page.gaps.insert(page.gaps.begin() + static_cast<std::ptrdiff_t>(w.nAt), n, Gap{});
    Regroup(w.nPage, w.nAt / SUB);
    m_nGaps += n;
    if (page.gaps.size() > PAGE_MAX) {
        SplitPage(w.nPage);
        Reindex();
        return;
    }
    // The page count is the same, so the later starts just move up by n, the closing gap count
    // included. This page's own ref is renewed because the insertion may have moved its buffer.
    for (std::size_t q = w.nPage + 1; q < m_pageStart.size(); ++q)
        m_pageStart[q] += n;
    for (std::size_t q = w.nPage + 1; q < m_refs.size(); ++q)
        m_refs[q].nStart += n;
    m_refs[w.nPage] = {m_pageStart[w.nPage], page.gaps.size(), page.gaps.data()};
    AddTo(m_fenGaps, w.nPage, static_cast<std::int64_t>(n));
}

// Works page by page: each round takes what lies in g's page, and the gaps after it then move down
// to g, so g stays the same. The range must lie within the table.
void CGapTable::EraseGaps(std::size_t g, std::size_t n) {
    assert(!m_bBatch);
    Flush();
    ApplyPageDeltas();
    while (n > 0) {
        const Where w = Find(g);
        Page& page = m_pages[w.nPage];
        const std::size_t k = std::min(n, page.gaps.size() - w.nAt);
        const auto from = page.gaps.begin() + static_cast<std::ptrdiff_t>(w.nAt);
        for (auto it = from; it != from + static_cast<std::ptrdiff_t>(k); ++it) {
            assert((it->nTracks & TRACK_BITS) == 0 && it->nRows == 0);
            // LONG_FLAG lies outside TRACK_BITS, so an empty gap may still own a slot of m_long.
            // The slot is given back here, as the record holding its number is about to go.
            if (it->nTracks & LONG_FLAG)
                FreeLong(*it);
        }
        page.gaps.erase(from, from + static_cast<std::ptrdiff_t>(k));
        n -= k;
        m_nGaps -= k;
        std::size_t p = w.nPage;
        if (page.gaps.empty()) {
            m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(p));
        } else {
            Regroup(p, w.nAt / SUB);
            // A page that became small joins a neighbour, so that pages do not dwindle.
            if (page.gaps.size() < PAGE_MAX / 8) {
                // Picks the left page of the pair to join: p itself when the next page fits with
                // it, p - 1 when the previous one does, and otherwise a p past the end, which
                // skips the join. A joined page has at most PAGE_FILL gaps.
                if (p + 1 < m_pages.size() &&
                    page.gaps.size() + m_pages[p + 1].gaps.size() <= PAGE_FILL) {
                } else if (p > 0 && page.gaps.size() + m_pages[p - 1].gaps.size() <= PAGE_FILL) {
                    --p;
                } else {
                    p = m_pages.size();
                }
                if (p + 1 < m_pages.size()) {
                    Page& first = m_pages[p];
                    const std::size_t nHad = first.gaps.size();
                    first.gaps.insert(first.gaps.end(), m_pages[p + 1].gaps.begin(),
                                      m_pages[p + 1].gaps.end());
                    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(p + 1));
                    Regroup(p, nHad / SUB);
                }
            }
        }
        // Done in every round, because the next Find needs starts and refs that match the pages as
        // they now are.
        Reindex();
    }
}

// Three sums make the result: whole pages from the tree, whole groups from inPage, then single
// gaps. For place 37 in a page, inPage[2] covers gaps 0 to 31 and the loop adds 32 to 36. With a
// change still pending these sums would be short, hence the assert.
std::int64_t CGapTable::RowsBefore(std::size_t g) const {
    assert(!m_bPending && m_pageDeltas.empty());
    if (g >= m_nGaps)
        return PagesBefore(m_pages.size(), m_fenRows);
    const Where w = Find(g);
    const Page& page = m_pages[w.nPage];
    std::int64_t n = PagesBefore(w.nPage, m_fenRows) + page.inPage[w.nAt / SUB];
    for (std::size_t k = w.nAt & ~(SUB - 1); k < w.nAt; ++k)
        n += page.gaps[k].nRows;
    return n;
}

// The search relies on j + nRowWeight x RowsBefore(j) never falling as j grows, so the weight must
// not be negative. For gaps of 2, 0 and 3 rows and weight 1 the values at j = 0 to 3 are 0, 3, 4
// and 8: a limit of 3 gives gap 1 with 2 rows before it, a limit of 8 gives 3, the gap count, with
// 5.
std::size_t CGapTable::LastGapAtOrBefore(std::int64_t nLimit, std::int64_t nRowWeight,
                                         std::int64_t& nRowsBefore) const {
    assert(!m_bPending && m_pageDeltas.empty());
    nRowsBefore = 0;
    if (m_nGaps == 0)
        return 0;
    // The last page whose first gap qualifies (no page is empty), then its groups, then the
    // gaps of the last group that qualifies.
    const std::size_t nPages = m_pages.size();
    std::size_t p = 0;
    std::int64_t nGapsSum = 0;
    std::int64_t nRowsSum = 0;
    // Descends the trees by halving steps: the entry at next sums just the pages from p up to
    // next, so adding it gives the gaps and rows before page next. A next equal to nPages is
    // passed over, as p must remain a real page.
    for (std::size_t step = std::bit_floor(nPages); step > 0; step >>= 1) {
        const std::size_t next = p + step;
        if (next >= nPages)
            continue;
        const std::int64_t gaps = nGapsSum + m_fenGaps[next - 1];
        const std::int64_t rows = nRowsSum + m_fenRows[next - 1];
        if (gaps + nRowWeight * rows <= nLimit) {
            p = next;
            nGapsSum = gaps;
            nRowsSum = rows;
        }
    }
    const Page& page = m_pages[p];
    const auto qualifies = [&](std::size_t q) {
        return nGapsSum + static_cast<std::int64_t>(q * SUB) +
                   nRowWeight * (nRowsSum + page.inPage[q]) <=
               nLimit;
    };
    // Group 0 needs no test, since the page's first gap already qualifies; lo always qualifies and
    // hi is the end or a group that does not.
    std::size_t lo = 0;
    std::size_t hi = page.inPage.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (qualifies(mid))
            lo = mid;
        else
            hi = mid;
    }
    std::size_t i = lo * SUB;
    std::int64_t rows = nRowsSum + page.inPage[lo];
    const std::size_t nEnd = std::min(page.gaps.size(), i + SUB);
    while (i + 1 < nEnd &&
           nGapsSum + static_cast<std::int64_t>(i + 1) + nRowWeight * (rows + page.gaps[i].nRows) <=
               nLimit) {
        rows += page.gaps[i].nRows;
        ++i;
    }
    std::size_t g = static_cast<std::size_t>(nGapsSum) + i;
    // The walk above stops at the last real gap. The end of the table, j = m_nGaps, is tested here
    // with that gap's rows added.
    if (g + 1 == m_nGaps &&
        static_cast<std::int64_t>(m_nGaps) + nRowWeight * (rows + page.gaps[i].nRows) <= nLimit) {
        rows += page.gaps[i].nRows;
        g = m_nGaps;
    }
    nRowsBefore = rows;
    return g;
}

// The one place where a gap's row count changes together with the sums built on it. The old
// gap.nRows gives the difference, so callers must not overwrite it beforehand. Outside a batch the
// later groups, the page and the tree are updated at once.
void CGapTable::SetRows(std::size_t nPage, std::size_t nAt, Gap* pGap, std::uint32_t nRows) {
    const Where w{nPage, nAt, pGap};
    Page& page = m_pages[w.nPage];
    Gap& gap = *w.pGap;
    const std::int64_t nDelta = static_cast<std::int64_t>(nRows) - gap.nRows;
    if (nDelta == 0)
        return;
    gap.nRows = nRows;
    const std::size_t nGroup = w.nAt / SUB;
    if (!m_bBatch) {
        for (std::size_t k = nGroup + 1; k < page.inPage.size(); ++k)
            page.inPage[k] = static_cast<std::uint32_t>(page.inPage[k] + nDelta);
        page.nRows += nDelta;
        AddTo(m_fenRows, w.nPage, nDelta);
        return;
    }
    // A pending change can only be carried forward within its page. Another page, or an earlier
    // group of this one, needs it written out first.
    if (m_bPending && (w.nPage != m_nPendingPage || nGroup + 1 < m_nPendingFrom))
        Flush();
    if (!m_bPending) {
        m_bPending = true;
        m_nPendingPage = w.nPage;
        m_nPendingFrom = nGroup + 1;
        m_nPending = 0;
    }
    // The groups up to this gap's own take what came before it; the later ones wait.
    for (std::size_t k = m_nPendingFrom; k <= nGroup; ++k)
        page.inPage[k] = static_cast<std::uint32_t>(page.inPage[k] + m_nPending);
    // Say group 0 gains 2 rows and then group 3 loses 1: groups 1 to 3 have just received 2, and
    // from group 4 on a change of 1 is pending. Each group entry is thus written once in a forward
    // walk.
    m_nPendingFrom = nGroup + 1;
    m_nPending += nDelta;
}

void CGapTable::BeginBatch() {
    m_bBatch = true;
}

// Flush comes first, since it may add the last entry to m_pageDeltas.
void CGapTable::EndBatch() {
    Flush();
    ApplyPageDeltas();
    m_bBatch = false;
}

void CGapTable::ApplyPageDeltas() {
    const std::size_t n = m_fenRows.size();
    // One entry costs a walk up the tree, a rebuild a pass over all pages. With 100 pages, 6
    // changes are added singly and 7 cause a rebuild. The rebuild needs no deltas, as Flush has
    // already put them into each page's nRows.
    if (m_pageDeltas.size() * 16 < n) {
        for (const PageDelta& delta : m_pageDeltas)
            AddTo(m_fenRows, delta.nPage, delta.nDelta);
    } else if (!m_pageDeltas.empty()) {
        for (std::size_t p = 0; p < n; ++p)
            m_fenRows[p] = m_pages[p].nRows;
        for (std::size_t i = 1; i <= n; ++i) {
            const std::size_t j = i + LowBit(i);
            if (j <= n)
                m_fenRows[j - 1] += m_fenRows[i - 1];
        }
    }
    m_pageDeltas.clear();
}

// Leaves the tree behind the page sums until ApplyPageDeltas runs. m_bBatch is untouched, so a
// batch can go on after it.
void CGapTable::Flush() {
    if (!m_bPending)
        return;
    m_bPending = false;
    Page& page = m_pages[m_nPendingPage];
    for (std::size_t k = m_nPendingFrom; k < page.inPage.size(); ++k)
        page.inPage[k] = static_cast<std::uint32_t>(page.inPage[k] + m_nPending);
    page.nRows += m_nPending;
    if (m_nPending != 0)
        m_pageDeltas.push_back({m_nPendingPage, m_nPending});
}

// The slot number is split over two 16-bit planes: 70000 is stored as 4464 and 1. The planes must
// hold no counts still needed, and a new slot may move m_long's vectors, so references from
// LongCounts must be taken afterwards.
void CGapTable::NewLong(Gap& gap) {
    std::uint32_t id = 0;
    if (m_freeLong.empty()) {
        id = static_cast<std::uint32_t>(m_long.size());
        m_long.emplace_back();
    } else {
        id = m_freeLong.back();
        m_freeLong.pop_back();
    }
    gap.planes[0] = static_cast<std::uint16_t>(id & 0xFFFFU);
    gap.planes[1] = static_cast<std::uint16_t>(id >> 16);
    gap.nTracks |= LONG_FLAG;
}

// The slot stays in m_long, emptied, because the other long gaps refer to theirs by position;
// NewLong hands it out again. The gap is left short with all counts 0, and its nRows is not
// changed.
void CGapTable::FreeLong(Gap& gap) {
    const std::uint32_t id = LongId(gap);
    m_long[id] = {};
    m_freeLong.push_back(id);
    for (std::uint16_t& plane : gap.planes)
        plane = 0;
    gap.nTracks &= ~LONG_FLAG;
}

// The counts are read out of the planes before NewLong writes the slot number over them. Row p's
// count gathers bit p of each plane, with plane k worth 2 to the k.
void CGapTable::MakeLong(std::size_t g) {
    Gap& gap = Rec(g);
    std::vector<std::uint8_t> counts(gap.nRows, 0);
    for (std::uint32_t p = 0; p < gap.nRows; ++p)
        for (int k = 0; k < PLANES; ++k)
            counts[p] = static_cast<std::uint8_t>(
                counts[p] | (((static_cast<unsigned>(gap.planes[k]) >> p) & 1U) << k));
    for (std::uint16_t& plane : gap.planes)
        plane = 0;
    NewLong(gap);
    LongCounts(gap) = std::move(counts);
}

// Adds in binary to all the rows at once: a row whose bit is already set carries into the next
// plane. A count of 3 has planes 0 and 1 set; both clear, and plane 2 is set for 4.
void CGapTable::CountIn(Gap& gap, std::uint64_t nRows) {
    for (int k = 0; k < PLANES && nRows != 0; ++k) {
        const std::uint64_t nCarry = gap.planes[k] & nRows;
        gap.planes[k] = static_cast<std::uint16_t>(gap.planes[k] ^ nRows);
        nRows = nCarry;
    }
}

// The reverse, with a borrow where the bit is clear: from 4, planes 0 and 1 become set and plane 2
// clears, giving 3. A row's count must be at least 1, or the borrow runs through every plane and
// leaves 31.
void CGapTable::CountOut(Gap& gap, std::uint64_t nRows) {
    for (int k = 0; k < PLANES && nRows != 0; ++k) {
        const std::uint64_t nBorrow = ~std::uint64_t{gap.planes[k]} & nRows;
        gap.planes[k] = static_cast<std::uint16_t>(gap.planes[k] ^ nRows);
        nRows = nBorrow;
    }
}

// The track's former column, if it had one, must have left before, as its rows would otherwise be
// counted twice.
void CGapTable::AddColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull,
                          std::uint32_t nLen) {
    const Where w = Find(g);
    Gap& gap = *w.pGap;
    gap.nTracks |= 1U << nTrackNo;
    const std::uint32_t nRows = std::max(gap.nRows, nLen);
    // Decided by the widened row count and done before it is stored, so MakeLong still reads the
    // rows the planes describe; the resize below then adds the new rows with a count of 0.
    if (!(gap.nTracks & LONG_FLAG) && nRows > SHORT_ROWS)
        MakeLong(g);
    if (gap.nTracks & LONG_FLAG) {
        std::vector<std::uint8_t>& counts = LongCounts(gap);
        counts.resize(nRows, 0);
        for (std::uint32_t p = 0; p < nLen; ++p)
            if (Bit(pNonNull, p))
                ++counts[p];
    } else if (nLen > 0) {
        CountIn(gap, pNonNull[0] & LowBits(nLen));
    }
    SetRows(w.nPage, w.nAt, w.pGap, nRows);
}

// The mask and length must be those the column arrived with, or counts go wrong. nRows stays, so
// rows may be left with a count of 0 until KeptRows and DropRows take them out.
void CGapTable::RemoveColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull,
                             std::uint32_t nLen) {
    Gap& gap = Rec(g);
    gap.nTracks &= ~(1U << nTrackNo);
    if (gap.nTracks & LONG_FLAG) {
        std::vector<std::uint8_t>& counts = LongCounts(gap);
        for (std::uint32_t p = 0; p < nLen; ++p)
            if (Bit(pNonNull, p))
                --counts[p];
    } else if (nLen > 0) {
        CountOut(gap, pNonNull[0] & LowBits(nLen));
    }
}

// Replaces whatever the gap held without a look at it. Every row has a count of 1, so plane 0 has
// the low nLen bits set (0b111 for 3 rows) and the others are 0.
void CGapTable::SetAlone(std::size_t g, int nTrackNo, std::uint32_t nLen) {
    const Where w = Find(g);
    Gap& gap = *w.pGap;
    assert(!(gap.nTracks & LONG_FLAG) && nLen <= SHORT_ROWS);
    gap.nTracks = nLen > 0 ? 1U << nTrackNo : 0;
    gap.planes[0] = static_cast<std::uint16_t>(LowBits(nLen));
    for (int k = 1; k < PLANES; ++k)
        gap.planes[k] = 0;
    SetRows(w.nPage, w.nAt, w.pGap, nLen);
}

bool CGapTable::SwapShortColumn(std::size_t g, int nTrackNo, std::uint32_t nLeaveLen,
                                std::uint64_t nLeaveMask, std::uint32_t nAddLen,
                                std::uint64_t nAddMask, Swap& out) {
    const Where w = Find(g);
    Gap& gap = *w.pGap;
    if ((gap.nTracks & LONG_FLAG) || nAddLen > SHORT_ROWS)
        return false;
    out.nRowsBefore = gap.nRows;
    const std::uint32_t nBit = 1U << nTrackNo;
    const std::uint64_t nAddRows = LowBits(nAddLen);
    nAddMask &= nAddRows;
    // With no other track here and no Null row arriving, the old counts do not matter, and the gap
    // may shrink at once. An nAddLen of 0 also comes this way and leaves the gap empty.
    if ((gap.nTracks & ~nBit) == 0 && nAddMask == nAddRows) {
        gap.nTracks = nAddLen > 0 ? nBit : 0;
        gap.planes[0] = static_cast<std::uint16_t>(nAddRows);
        for (int k = 1; k < PLANES; ++k)
            gap.planes[k] = 0;
        SetRows(w.nPage, w.nAt, w.pGap, nAddLen);
        out.bAllKept = true;
        out.bAlone = true;
        return true;
    }
    gap.nTracks &= ~nBit;
    CountOut(gap, nLeaveMask & LowBits(nLeaveLen));
    if (nAddLen > 0) {
        gap.nTracks |= nBit;
        CountIn(gap, nAddMask);
    }
    // The gap does not shrink on this path. Say another track fills row 0, this track's column of
    // rows 0 and 1 leaves, and one of row 0 arrives: the counts become 2 and 0, two rows remain,
    // and bAllKept is false, so row 1 is still to be dropped.
    const std::uint32_t nRows = std::max(gap.nRows, nAddLen);
    SetRows(w.nPage, w.nAt, w.pGap, nRows);
    std::uint64_t any = 0;
    for (const std::uint16_t plane : gap.planes)
        any |= plane;
    out.bAllKept = (any & LowBits(nRows)) == LowBits(nRows);
    out.bAlone = false;
    return true;
}

// A row is kept when its count is not 0, which for a short gap means a bit in some plane. A gap
// without rows returns true.
bool CGapTable::KeptRows(std::size_t g, std::vector<std::uint64_t>& keep) const {
    const Gap& gap = Rec(g);
    if (!(gap.nTracks & LONG_FLAG)) {
        keep.resize(1);
        std::uint64_t any = 0;
        for (const std::uint16_t plane : gap.planes)
            any |= plane;
        keep[0] = any & LowBits(gap.nRows);
        return keep[0] == LowBits(gap.nRows);
    }
    keep.assign((gap.nRows + 63) / 64, 0);
    const std::vector<std::uint8_t>& counts = LongCounts(gap);
    std::uint32_t nKept = 0;
    for (std::uint32_t p = 0; p < gap.nRows; ++p) {
        if (counts[p] != 0) {
            keep[p / 64] |= std::uint64_t{1} << (p % 64);
            ++nKept;
        }
    }
    return nKept == gap.nRows;
}

void CGapTable::DropRows(std::size_t g, const std::uint64_t* pKeep) {
    Gap& gap = Rec(g);
    if (gap.nTracks & LONG_FLAG) {
        std::vector<std::uint8_t>& counts = LongCounts(gap);
        // w never passes p, so the counts can be packed in place.
        std::size_t w = 0;
        for (std::uint32_t p = 0; p < gap.nRows; ++p)
            if (Bit(pKeep, p))
                counts[w++] = counts[p];
        counts.resize(w);
        if (w <= SHORT_ROWS) {
            // Back to bit planes: the long form is for the few gaps that need it.
            std::uint16_t planes[PLANES] = {};
            for (std::size_t p = 0; p < w; ++p)
                for (int k = 0; k < PLANES; ++k)
                    planes[k] = static_cast<std::uint16_t>(
                        planes[k] | (((static_cast<unsigned>(counts[p]) >> k) & 1U) << p));
            // The planes were worked out in a local array because FreeLong empties the counts and
            // clears the gap's planes; the copy has to follow it.
            FreeLong(gap);
            std::copy(std::begin(planes), std::end(planes), std::begin(gap.planes));
        }
        SetRows(g, static_cast<std::uint32_t>(w));
        return;
    }
    // Planes and row count both depend on the old gap.nRows, which SetRows therefore changes last.
    for (std::uint16_t& plane : gap.planes)
        plane = static_cast<std::uint16_t>(Compact(plane, pKeep[0] & LowBits(gap.nRows)));
    SetRows(g, static_cast<std::uint32_t>(std::popcount(pKeep[0] & LowBits(gap.nRows))));
}

// A long gap's counts are copied rather than its slot number, since the slot may be freed or given
// to another gap before Restore.
CGapTable::Saved CGapTable::Save(std::size_t g) const {
    const Gap& gap = Rec(g);
    Saved saved;
    saved.nTracks = gap.nTracks;
    saved.nRows = gap.nRows;
    if (gap.nTracks & LONG_FLAG)
        saved.longCounts = LongCounts(gap);
    else
        std::copy(std::begin(gap.planes), std::end(gap.planes), std::begin(saved.planes));
    return saved;
}

// A long gap may come back in a different slot from the one it had. The row count goes through
// SetRows, last, so that the sums follow the change.
void CGapTable::Restore(std::size_t g, const Saved& saved) {
    Gap& gap = Rec(g);
    const bool bWasLong = (gap.nTracks & LONG_FLAG) != 0;
    if (saved.nTracks & LONG_FLAG) {
        if (!bWasLong)
            NewLong(gap);
        gap.nTracks = saved.nTracks;
        LongCounts(gap) = saved.longCounts;
    } else {
        if (bWasLong)
            FreeLong(gap);
        gap.nTracks = saved.nTracks;
        std::copy(std::begin(saved.planes), std::end(saved.planes), std::begin(gap.planes));
    }
    SetRows(g, saved.nRows);
}

// Counts reserved capacity, not just what is in use, but not the table object itself. Freed slots
// of m_long are included.
std::size_t CGapTable::MemoryBytes() const {
    std::size_t n =
        m_pages.capacity() * sizeof(Page) + m_pageStart.capacity() * sizeof(std::size_t) +
        m_refs.capacity() * sizeof(PageRef) +
        (m_fenRows.capacity() + m_fenGaps.capacity()) * sizeof(std::int64_t) +
        m_pageDeltas.capacity() * sizeof(PageDelta) + m_freeLong.capacity() * sizeof(std::uint32_t);
    for (const Page& page : m_pages)
        n += page.gaps.capacity() * sizeof(Gap) + page.inPage.capacity() * sizeof(std::uint32_t);
    for (const std::vector<std::uint8_t>& counts : m_long)
        n += counts.capacity() + sizeof(counts);
    return n;
}
