// CGapTable: what the gap model knows of each gap song-wide: which tracks store a column
// there, its rows R[j], per row the count of tracks holding a non-Null event, and sums of R
// for "rows before gap j" by blocks of gaps. A column arriving or leaving changes the counts
// without reading the other tracks; only rows whose count falls to zero go.
#pragma once

#include "model/PagedVector.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CGapTable {
public:
    // Counts of gaps of at most this many rows live in the gap's record as bit planes; longer
    // gaps keep a count per row beside the table. A realignment after an edit at a long track's
    // start walks tens of thousands of gap records: a small record keeps them in the cache.
    static constexpr std::uint32_t SHORT_ROWS = 16;

    void Clear();
    std::size_t GapCount() const { return m_gaps.size(); }
    // Appends empty gaps up to n.
    void EnsureGaps(std::size_t n);

    std::uint32_t Rows(std::size_t g) const { return m_gaps[g].nRows; }
    std::uint32_t Tracks(std::size_t g) const { return m_gaps[g].nTracks & TRACK_BITS; }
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
        return (m_gaps[g].nTracks & ~(1U << nTrackNo)) == 0;
    }
    // Gap g (short, see IsShortAndAlone) holds one column of nLen rows of nTrackNo (none
    // when nLen is 0), all of them non-Null events, nLen up to SHORT_ROWS: its rows and
    // counts are those of the column. What leaving, arriving and realigning such a gap come
    // to, in one step: a track's columns standing alone move without reading the counts.
    void SetAlone(std::size_t g, int nTrackNo, std::uint32_t nLen);
    // The track no longer stores a column in gap g (its column held no non-Null row).
    void ForgetTrack(std::size_t g, int nTrackNo) { m_gaps[g].nTracks &= ~(1U << nTrackNo); }
    // The rows of gap g that some track holds a non-Null event in, 64 to a word, into keep
    // (resized); whether that is every row.
    bool KeptRows(std::size_t g, std::vector<std::uint64_t>& keep) const;
    // Removes the rows of gap g not set in pKeep.
    void DropRows(std::size_t g, const std::uint64_t* pKeep);

    // Between these, changes of rows reach the sums of R when the walk leaves a gap's block
    // (or goes back), not one by one: a walk in gap order then updates each block once.
    // RowsBefore and LastGapAtOrBefore are only right outside.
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
    std::size_t LongGapCount() const { return m_longCounts.size(); }

private:
    static constexpr std::uint32_t TRACK_BITS = (1U << 24) - 1;
    static constexpr std::uint32_t LONG_FLAG = 1U << 31;
    static constexpr int PLANES = 5; // counts up to 31, more than the tracks there are
    struct Gap {
        std::uint32_t nTracks = 0; // a bit per track storing a column; LONG_FLAG
        std::uint32_t nRows = 0;
        std::uint16_t planes[PLANES] = {}; // bit k of each row's count, a row a bit
    };
    static_assert(sizeof(Gap) <= 20);
    void SetRows(std::size_t g, std::uint32_t nRows);
    // Adds the pending change of rows to the sums of its block: the later sub-block entries
    // at once, the Fenwick tree through m_blockDeltas.
    void Flush();
    // Puts the changes of whole blocks a batch collected into the Fenwick tree: one entry each
    // when they are few, else the tree taken apart into the blocks' sums and built again (an
    // edit at a long track's start changes nearly every block).
    void ApplyBlockDeltas();
    void MakeLong(std::size_t g);

    // Rows before a gap: the sum over whole blocks of 64 gaps before it (a Fenwick tree over
    // the blocks, small enough to stay in the cache), the rows of the sub-blocks of 8 gaps
    // before it in its block, and those of the gaps before it in its sub-block. An edit at a
    // long track's start changes rows in nearly every block: it then updates a few
    // sub-block sums per block, not an entry per gap.
    static constexpr std::size_t BLOCK = 64;
    static constexpr std::size_t SUB = 8;
    std::int64_t BlocksBefore(std::size_t nBlocks) const;
    std::uint32_t InSubBefore(std::size_t g) const;
    CPagedVector<Gap> m_gaps;
    CPagedVector<std::uint32_t> m_inSub;  // per sub-block: rows of its block's gaps before it
    CPagedVector<std::int64_t> m_fenwick; // 1-based: entry i sums the blocks (i - lowbit(i), i]
    std::unordered_map<std::size_t, std::vector<std::uint8_t>> m_longCounts;
    // The batch: changes of rows of gaps of one block, before m_nPendingFrom, sum to
    // m_nPending; the block's later entries of m_inSub and the Fenwick tree still lack it.
    bool m_bBatch = false;
    bool m_bPending = false;
    std::size_t m_nPendingFrom = 0; // the first entry of m_inSub that lacks m_nPending
    std::int64_t m_nPending = 0;
    struct BlockDelta {
        std::size_t nBlock;
        std::int64_t nDelta;
    };
    std::vector<BlockDelta> m_blockDeltas; // within a batch, for the Fenwick tree
};
