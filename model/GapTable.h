// CGapTable: what the gap model knows of each gap song-wide: which tracks store a column
// there, its rows R[j], per row the count of tracks holding a non-Null event, and sums of R
// for "rows before gap j". A column arriving or leaving changes the counts without reading the
// other tracks; only rows whose count falls to zero go. The gaps lie in pages that grow and
// shrink in the middle: a note typed at the start of a track whose columns stand alone in
// their gaps moves every later gap by one, which is then one record put into one page.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CGapTable {
public:
    // Counts of gaps of at most this many rows live in the gap's record as bit planes; longer
    // gaps keep a count per row beside the table. A realignment after an edit at a long track's
    // start walks tens of thousands of gap records: a small record keeps them in the cache.
    static constexpr std::uint32_t SHORT_ROWS = 16;

    CGapTable() = default;
    // A copy refers to its own pages.
    CGapTable(const CGapTable& other);
    CGapTable& operator=(const CGapTable& other);
    CGapTable(CGapTable&&) = default;
    CGapTable& operator=(CGapTable&&) = default;

    void Clear();
    std::size_t GapCount() const { return m_nGaps; }
    // Appends empty gaps up to n.
    void EnsureGaps(std::size_t n);
    // Puts n empty gaps before gap g (g up to GapCount()): the later gaps keep their records,
    // one gap further on each.
    void InsertGaps(std::size_t g, std::size_t n);
    // Takes out gaps g to g + n - 1, which must be empty (no column, no row).
    void EraseGaps(std::size_t g, std::size_t n);

    std::uint32_t Rows(std::size_t g) const { return Rec(g).nRows; }
    // Asks the processor for gap g's record ahead of a walk that will read it (when it lies
    // in the page of the last gap found or the next): the walk after an edit at a long
    // track's start reads records far apart, and waits for each in turn otherwise.
    void Prefetch(std::size_t g) const {
        std::size_t p = m_hint.nPage.load(std::memory_order_relaxed);
        for (const std::size_t nEnd = std::min(p + 2, m_refs.size()); p < nEnd; ++p) {
            const PageRef& ref = m_refs[p];
            if (g - ref.nStart < ref.nCount) {
                __builtin_prefetch(ref.pGaps + (g - ref.nStart), 1);
                return;
            }
        }
    }
    std::uint32_t Tracks(std::size_t g) const { return Rec(g).nTracks & TRACK_BITS; }
    // The sum of R over the gaps before g (g up to GapCount()).
    std::int64_t RowsBefore(std::size_t g) const;
    // The last gap j (0 to GapCount()) with j + nRowWeight x RowsBefore(j) <= nLimit, and in
    // nRowsBefore its RowsBefore; nLimit >= 0. Weight 1 finds the gap of a token index, the
    // event width that of a grid column.
    std::size_t LastGapAtOrBefore(std::int64_t nLimit, std::int64_t nRowWeight,
                                  std::int64_t& nRowsBefore) const;

    // A column of nLen rows of track nTrackNo arrives in gap g or leaves it; pNonNull holds
    // its non-Null rows, 64 to a word. Arriving widens the gap to nLen rows; rows stay until
    // DropRows.
    void AddColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull, std::uint32_t nLen);
    void RemoveColumn(std::size_t g, int nTrackNo, const std::uint64_t* pNonNull,
                      std::uint32_t nLen);
    // Whether gap g is short and no track but nTrackNo stores a column there.
    bool IsShortAndAlone(std::size_t g, int nTrackNo) const {
        return (Rec(g).nTracks & ~(1U << nTrackNo)) == 0;
    }
    // Gap g (short, see IsShortAndAlone) holds one column of nLen rows of nTrackNo (none
    // when nLen is 0), all of them non-Null events, nLen up to SHORT_ROWS: its rows and
    // counts are those of the column. What leaving, arriving and realigning such a gap come
    // to, in one step: a track's columns standing alone move without reading the counts.
    void SetAlone(std::size_t g, int nTrackNo, std::uint32_t nLen);
    // In one look at gap g: track nTrackNo's column there of nLeaveLen rows (non-Null rows
    // nLeaveMask) leaves and one of nAddLen rows (nAddMask) arrives (a length of 0: none),
    // as RemoveColumn and AddColumn do, and a gap of nTrackNo alone takes the arriving column
    // as SetAlone does when all its rows are non-Null. Only for a gap that is short and stays
    // short: otherwise returns false and changes nothing. The walk after an edit at a long
    // track's start does this for tens of thousands of gaps.
    struct Swap {
        std::uint32_t nRowsBefore = 0;
        bool bAllKept = true; // every row holds a non-Null event: realigning drops nothing
        bool bAlone = false;  // the gap is nTrackNo's alone, as SetAlone leaves it
    };
    bool SwapShortColumn(std::size_t g, int nTrackNo, std::uint32_t nLeaveLen,
                         std::uint64_t nLeaveMask, std::uint32_t nAddLen, std::uint64_t nAddMask,
                         Swap& out);
    // The track no longer stores a column in gap g (its column held no non-Null row).
    void ForgetTrack(std::size_t g, int nTrackNo) { Rec(g).nTracks &= ~(1U << nTrackNo); }
    // The rows of gap g that some track holds a non-Null event in, 64 to a word, into keep
    // (resized); whether that is every row.
    bool KeptRows(std::size_t g, std::vector<std::uint64_t>& keep) const;
    // Removes the rows of gap g not set in pKeep.
    void DropRows(std::size_t g, const std::uint64_t* pKeep);

    // Between these, changes of rows reach the sums of R when the walk leaves a gap's page
    // (or goes back), not one by one: a walk in gap order then updates each page once.
    // RowsBefore and LastGapAtOrBefore are only right outside, and gaps are neither put in
    // nor taken out.
    void BeginBatch();
    void EndBatch();

    // A gap as it stands (its tracks, rows and counts), to be put back as it was.
    struct Saved {
        std::uint32_t nTracks = 0;
        std::uint32_t nRows = 0;
        std::uint16_t planes[5] = {};
        std::vector<std::uint8_t> longCounts;
    };
    Saved Save(std::size_t g) const;
    void Restore(std::size_t g, const Saved& saved);

    // Bytes held, for the memory figures.
    std::size_t MemoryBytes() const;
    // Gaps of more than SHORT_ROWS rows, for the figures.
    std::size_t LongGapCount() const { return m_long.size() - m_freeLong.size(); }
    // Pages of gaps, for the tests.
    std::size_t PageCount() const { return m_pages.size(); }

    // A page holds at most PAGE_MAX gaps; appending fills a page to PAGE_FILL, so that gaps
    // put in near the start of a built song split a page only now and then.
    static constexpr std::size_t PAGE_MAX = 1024;
    static constexpr std::size_t PAGE_FILL = PAGE_MAX - PAGE_MAX / 16;

private:
    static constexpr std::uint32_t TRACK_BITS = (1U << 24) - 1;
    static constexpr std::uint32_t LONG_FLAG = 1U << 31;
    static constexpr int PLANES = 5; // counts up to 31, more than the tracks there are
    struct Gap {
        std::uint32_t nTracks = 0; // a bit per track storing a column; LONG_FLAG
        std::uint32_t nRows = 0;
        // Bit k of each row's count, a row a bit; a long gap keeps the number of its counts
        // (into m_long) in the first two.
        std::uint16_t planes[PLANES] = {};
    };
    static_assert(sizeof(Gap) <= 20);
    // Adds one to (takes one from) the count of each row set in nRows of a short gap.
    static void CountIn(Gap& gap, std::uint64_t nRows);
    static void CountOut(Gap& gap, std::uint64_t nRows);
    // Rows before a gap: the rows of the pages before its page (a Fenwick tree over the pages),
    // of the groups of SUB gaps before its group in its page, and of the gaps before it in its
    // group.
    static constexpr std::size_t SUB = 16;
    struct Page {
        std::vector<Gap> gaps;
        std::vector<std::uint32_t> inPage; // per group: rows of the page's gaps before it
        std::int64_t nRows = 0;
    };
    // Per page, what finding a gap needs, in one place: a walk looks a gap up several times.
    struct PageRef {
        std::size_t nStart;
        std::size_t nCount;
        Gap* pGaps;
    };
    struct Where {
        std::size_t nPage;
        std::size_t nAt;
        Gap* pGap;
    };
    Where Find(std::size_t g) const {
        const std::size_t p = m_hint.nPage.load(std::memory_order_relaxed);
        if (p < m_refs.size()) {
            const PageRef& ref = m_refs[p];
            if (g - ref.nStart < ref.nCount)
                return {p, g - ref.nStart, ref.pGaps + (g - ref.nStart)};
        }
        return FindElsewhere(g);
    }
    Where FindElsewhere(std::size_t g) const;
    Gap& Rec(std::size_t g) { return *Find(g).pGap; }
    const Gap& Rec(std::size_t g) const { return *Find(g).pGap; }
    // The refs of the pages from the pages, after they moved.
    void Refer();
    static std::uint32_t LongId(const Gap& gap) {
        return gap.planes[0] | (static_cast<std::uint32_t>(gap.planes[1]) << 16);
    }
    std::vector<std::uint8_t>& LongCounts(const Gap& gap) { return m_long[LongId(gap)]; }
    const std::vector<std::uint8_t>& LongCounts(const Gap& gap) const {
        return m_long[LongId(gap)];
    }
    // Gives the gap a slot of m_long (its planes are then the slot's number).
    void NewLong(Gap& gap);
    void FreeLong(Gap& gap);
    void SetRows(std::size_t g, std::uint32_t nRows) {
        const Where w = Find(g);
        SetRows(w.nPage, w.nAt, w.pGap, nRows);
    }
    // The gap's place as scalars: a small struct passed through memory and read back whole
    // stalls the processor on every gap of a walk.
    void SetRows(std::size_t nPage, std::size_t nAt, Gap* pGap, std::uint32_t nRows);
    // Adds the pending change of rows to the sums of its page: the later group entries at
    // once, the Fenwick tree through m_pageDeltas.
    void Flush();
    // Puts the changes of whole pages a batch collected into the Fenwick tree: one entry each
    // when they are few, else the tree built again from the pages' sums (an edit at a long
    // track's start changes nearly every page).
    void ApplyPageDeltas();
    void MakeLong(std::size_t g);
    // The group sums of page p from group k on, from the gaps.
    void Regroup(std::size_t p, std::size_t k);
    // The pages' first gaps and the Fenwick trees, after pages came, went or changed size.
    void Reindex();
    // Page p cut into pages of PAGE_FILL gaps (the last one may be shorter).
    void SplitPage(std::size_t p);
    std::int64_t PagesBefore(std::size_t nPages, const std::vector<std::int64_t>& tree) const;
    static void AddTo(std::vector<std::int64_t>& tree, std::size_t p, std::int64_t nDelta);

    std::vector<Page> m_pages;
    std::vector<std::size_t> m_pageStart; // per page its first gap; GapCount() last
    std::vector<PageRef> m_refs;
    std::vector<std::int64_t> m_fenRows; // 1-based: entry i sums pages (i - lowbit(i), i]
    std::vector<std::int64_t> m_fenGaps; // the same for the pages' gap counts
    std::size_t m_nGaps = 0;
    // The page of the last gap found: walks go gap by gap. Reads may come from more than one
    // thread, so the guess is an atomic (relaxed: any value is only a guess); a copy starts
    // from page 0.
    struct Hint {
        mutable std::atomic<std::size_t> nPage{0};
        Hint() = default;
        Hint(const Hint&) {}
        Hint& operator=(const Hint&) { return *this; }
    };
    Hint m_hint;
    std::vector<std::vector<std::uint8_t>> m_long; // counts per row of the long gaps
    std::vector<std::uint32_t> m_freeLong;
    // The batch: changes of rows of gaps of one page, before group m_nPendingFrom, sum to
    // m_nPending; the page's later group entries, its sum and the Fenwick tree still lack it.
    bool m_bBatch = false;
    bool m_bPending = false;
    std::size_t m_nPendingPage = 0;
    std::size_t m_nPendingFrom = 0; // the first group of the page that lacks m_nPending
    std::int64_t m_nPending = 0;
    struct PageDelta {
        std::size_t nPage;
        std::int64_t nDelta;
    };
    std::vector<PageDelta> m_pageDeltas; // within a batch, for the Fenwick tree
};
