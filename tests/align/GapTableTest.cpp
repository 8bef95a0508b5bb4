// The gap table against a plain model of its gaps: columns arriving and leaving, rows dropped,
// gaps put in and taken out anywhere (pages filled past their end and split, emptied and
// taken away, small ones joined), inside and outside batches, and copies. Every gap's rows,
// tracks and rows before it, and the search by token index and by grid column, must agree.
#include "model/GapTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

struct RefColumn {
    std::vector<bool> nonNull; // its rows
};

struct RefGap {
    std::map<int, RefColumn> columns;
    std::vector<int> counts; // per row, the columns holding a non-Null event there
};

class TableSession {
public:
    explicit TableSession(unsigned seed) : m_rng(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    void Ensure(std::size_t n) {
        m_table.EnsureGaps(n);
        if (m_gaps.size() < n)
            m_gaps.resize(n);
    }

    void AddColumn(std::size_t g) {
        RefGap& gap = m_gaps[g];
        const int t = Uniform(0, 18);
        if (gap.columns.count(t) != 0)
            return;
        const int nLen = Chance(10) ? Uniform(17, 80) : Uniform(1, 8);
        RefColumn col;
        for (int p = 0; p < nLen; ++p)
            col.nonNull.push_back(Chance(70));
        if (gap.counts.size() < col.nonNull.size())
            gap.counts.resize(col.nonNull.size(), 0);
        for (std::size_t p = 0; p < col.nonNull.size(); ++p)
            gap.counts[p] += col.nonNull[p] ? 1 : 0;
        const std::vector<std::uint64_t> words = Words(col.nonNull);
        m_table.AddColumn(g, t, words.data(), static_cast<std::uint32_t>(nLen));
        gap.columns.emplace(t, std::move(col));
    }

    void RemoveColumn(std::size_t g) {
        RefGap& gap = m_gaps[g];
        if (gap.columns.empty())
            return;
        auto it = gap.columns.begin();
        std::advance(it, Uniform(0, static_cast<int>(gap.columns.size()) - 1));
        for (std::size_t p = 0; p < it->second.nonNull.size(); ++p)
            gap.counts[p] -= it->second.nonNull[p] ? 1 : 0;
        const std::vector<std::uint64_t> words = Words(it->second.nonNull);
        m_table.RemoveColumn(g, it->first, words.data(),
                             static_cast<std::uint32_t>(it->second.nonNull.size()));
        gap.columns.erase(it);
    }

    // The union rule on one gap: the rows no column holds a non-Null event in go.
    void Realign(std::size_t g) {
        RefGap& gap = m_gaps[g];
        std::vector<std::uint64_t> keep;
        const bool bAll = m_table.KeptRows(g, keep);
        std::vector<bool> want;
        for (const int count : gap.counts)
            want.push_back(count > 0);
        ASSERT_EQ(bAll, std::all_of(want.begin(), want.end(), [](bool b) { return b; }));
        for (std::size_t p = 0; p < want.size(); ++p)
            ASSERT_EQ(((keep[p / 64] >> (p % 64)) & 1U) != 0, want[p])
                << "gap " << g << " row " << p;
        if (bAll)
            return;
        m_table.DropRows(g, keep.data());
        std::vector<int> counts;
        for (std::size_t p = 0; p < want.size(); ++p)
            if (want[p])
                counts.push_back(gap.counts[p]);
        gap.counts = counts;
        for (auto& [t, col] : gap.columns) {
            std::vector<bool> rows;
            for (std::size_t p = 0; p < col.nonNull.size(); ++p)
                if (want[p])
                    rows.push_back(col.nonNull[p]);
            col.nonNull = rows;
        }
    }

    void Insert(std::size_t g, std::size_t n) {
        m_table.InsertGaps(g, n);
        m_gaps.insert(m_gaps.begin() + static_cast<std::ptrdiff_t>(g), n, RefGap{});
    }

    // Takes out up to nMost empty gaps from g on; a gap that still holds a column or a row
    // (or the table's end) stops it.
    void EraseEmpty(std::size_t g, std::size_t nMost) {
        std::size_t n = 0;
        while (g + n < m_gaps.size() && n < nMost && m_gaps[g + n].columns.empty() &&
               m_gaps[g + n].counts.empty())
            ++n;
        if (n == 0)
            return;
        m_table.EraseGaps(g, n);
        m_gaps.erase(m_gaps.begin() + static_cast<std::ptrdiff_t>(g),
                     m_gaps.begin() + static_cast<std::ptrdiff_t>(g + n));
    }

    // A gap saved, changed and put back as it was.
    void SaveAndRestore(std::size_t g) {
        const RefGap was = m_gaps[g];
        const CGapTable::Saved saved = m_table.Save(g);
        AddColumn(g);
        AddColumn(g);
        Realign(g);
        m_table.Restore(g, saved);
        m_gaps[g] = was;
    }

    void Step() {
        const std::size_t n = m_gaps.size();
        const auto at = [&] {
            return static_cast<std::size_t>(Uniform(0, static_cast<int>(n) - 1));
        };
        switch (Uniform(0, 9)) {
        case 0:
        case 1:
            AddColumn(at());
            break;
        case 2:
            RemoveColumn(at());
            break;
        case 3:
            Realign(at());
            break;
        case 4: // a gap or a few, or a long paste of notes
            Insert(static_cast<std::size_t>(Uniform(0, static_cast<int>(n))),
                   Chance(85) ? static_cast<std::size_t>(Uniform(1, 3))
                              : static_cast<std::size_t>(Uniform(100, 2500)));
            break;
        case 5: { // a gap emptied and taken out, or a long run of empty ones
            const std::size_t g = at();
            while (!m_gaps[g].columns.empty())
                RemoveColumn(g);
            Realign(g);
            EraseEmpty(g, Chance(80) ? static_cast<std::size_t>(Uniform(1, 3))
                                     : static_cast<std::size_t>(Uniform(500, 3000)));
            break;
        }
        case 6: { // a walk in gap order within a batch, as a realignment does
            m_table.BeginBatch();
            std::size_t g = at();
            for (int k = Uniform(1, 60); k > 0 && g < m_gaps.size(); --k) {
                if (Chance(50))
                    AddColumn(g);
                if (Chance(40))
                    RemoveColumn(g);
                Realign(g);
                g += static_cast<std::size_t>(Uniform(Chance(10) ? 0 : 1, 300));
            }
            m_table.EndBatch();
            break;
        }
        case 7:
            SaveAndRestore(at());
            break;
        case 8:
            if (Chance(30)) {
                // A copy holds pages of its own: the table copied back from it goes on after
                // the copy and the table it came from are gone.
                CGapTable copy(m_table);
                m_table = CGapTable();
                m_table = copy;
                copy.Clear();
            }
            Ensure(n + static_cast<std::size_t>(Uniform(0, 40)));
            break;
        default: // the first gaps of a page, as a note typed at a long track's start does
            Insert(static_cast<std::size_t>(Uniform(0, 3)), 1);
            break;
        }
        if (m_gaps.empty())
            Ensure(1);
    }

    // Every gap, or a sample of them, and searches at random limits.
    void Check(bool bEvery) {
        ASSERT_EQ(m_table.GapCount(), m_gaps.size());
        std::vector<std::int64_t> before{0};
        std::size_t nLong = 0;
        for (const RefGap& gap : m_gaps) {
            before.push_back(before.back() + static_cast<std::int64_t>(gap.counts.size()));
            nLong += gap.counts.size() > CGapTable::SHORT_ROWS ? 1U : 0U;
        }
        ASSERT_EQ(m_table.LongGapCount(), nLong);
        const std::size_t n = m_gaps.size();
        const auto checkGap = [&](std::size_t g) {
            ASSERT_EQ(m_table.RowsBefore(g), before[g]) << "gap " << g;
            if (g == n)
                return;
            ASSERT_EQ(m_table.Rows(g), m_gaps[g].counts.size()) << "gap " << g;
            std::uint32_t tracks = 0;
            for (const auto& entry : m_gaps[g].columns)
                tracks |= 1U << entry.first;
            ASSERT_EQ(m_table.Tracks(g), tracks) << "gap " << g;
        };
        if (bEvery) {
            for (std::size_t g = 0; g <= n; ++g)
                checkGap(g);
        } else {
            for (int k = 0; k < 30; ++k)
                checkGap(static_cast<std::size_t>(Uniform(0, static_cast<int>(n))));
            checkGap(n);
        }
        for (const std::int64_t nWeight : {1, 5}) {
            const std::int64_t nMax = static_cast<std::int64_t>(n) + nWeight * before[n];
            for (int k = 0; k < 10; ++k) {
                const std::int64_t nLimit = Uniform(0, static_cast<int>(nMax) + 10);
                std::size_t want = 0;
                while (want < n &&
                       static_cast<std::int64_t>(want + 1) + nWeight * before[want + 1] <= nLimit)
                    ++want;
                std::int64_t nRows = -1;
                ASSERT_EQ(m_table.LastGapAtOrBefore(nLimit, nWeight, nRows), want)
                    << "limit " << nLimit << " weight " << nWeight;
                ASSERT_EQ(nRows, before[want]);
            }
        }
    }

    std::size_t Pages() const { return m_table.PageCount(); }

private:
    static std::vector<std::uint64_t> Words(const std::vector<bool>& bits) {
        std::vector<std::uint64_t> words((bits.size() + 63) / 64 + 1, 0);
        for (std::size_t p = 0; p < bits.size(); ++p)
            if (bits[p])
                words[p / 64] |= std::uint64_t{1} << (p % 64);
        return words;
    }

    std::mt19937 m_rng;
    CGapTable m_table;
    std::vector<RefGap> m_gaps;
};

TEST(GapTable, EqualsAPlainModelAcrossPages) {
    std::size_t nMostPages = 0;
    int nPagesGone = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TableSession session(seed);
        session.Ensure(static_cast<std::size_t>(session.Uniform(1, 5000)));
        session.Check(true);
        for (int step = 0; step < 400; ++step) {
            const std::size_t nPages = session.Pages();
            session.Step();
            if (HasFailure())
                return;
            nMostPages = std::max(nMostPages, session.Pages());
            nPagesGone += session.Pages() < nPages ? 1 : 0;
            session.Check(step % 40 == 0);
            if (HasFailure())
                return;
        }
    }
    // The sessions reached several pages, and took pages away as well as adding them.
    EXPECT_GE(nMostPages, 5U);
    EXPECT_GT(nPagesGone, 20);
}

} // namespace
