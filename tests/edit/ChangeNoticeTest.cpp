// What the document tells its views after a change (CSongChange): the column from which each
// track's row changed, the caret or band before and after. Exact for the common edits; and,
// on seeded random editing sessions (keys, characters, cut, copy, paste, the event dialog's
// edits, undo and redo, page and track selections), never later than the first column where
// a track really differs, and never silent about a change.
#include "edit/SongEditor.h"

#include "align/Align.h"
#include "document/EventEdits.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/RandomSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t U = CSongChange::UNCHANGED;

// A view of the document that keeps the notices it is given.
class CNoticeView : public CViewBase {
public:
    explicit CNoticeView(CZelEditDoc& doc) : m_doc(doc) { m_doc.AddView(this); }
    ~CNoticeView() override { m_doc.RemoveView(this); }
    void OnUpdate(CViewBase*) override { ++m_nWhole; }
    void OnHintedUpdate(CViewBase*, const CUpdateHint& hint) override {
        const auto* pSong = dynamic_cast<const CSongUpdateHint*>(&hint);
        ASSERT_NE(pSong, nullptr);
        m_changes.push_back(pSong->m_change);
    }
    void Clear() {
        m_nWhole = 0;
        m_changes.clear();
    }
    // The notices since Clear as one: each track from the smallest column named.
    std::array<std::int64_t, TRACK_COUNT> FromCols() const {
        std::array<std::int64_t, TRACK_COUNT> from;
        from.fill(U);
        for (const CSongChange& change : m_changes)
            for (std::size_t t = 0; t < from.size(); ++t)
                from[t] = std::min(from[t], change.m_nFromCol[t]);
        return from;
    }

    int m_nWhole = 0;
    std::vector<CSongChange> m_changes;

private:
    CZelEditDoc& m_doc;
};

CSongCaret CaretOf(const CZelEditDoc& doc) {
    return CSongCaret{doc.m_Code.m_Cursor.m_nTrackNo, doc.m_Code.ColumnOf(), doc.m_nAnchorCol};
}

// Every token of a track with the column it starts at.
struct PlacedToken {
    std::int64_t nCol;
    SongToken token;
    bool operator==(const PlacedToken&) const = default;
};
using Rows = std::array<std::vector<PlacedToken>, TRACK_COUNT>;

Rows RowsOf(const CZelCode& code) {
    Rows rows;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::int64_t nCol = 0;
        code.ForEach(t, [&](const CZelObj& obj) {
            rows[static_cast<std::size_t>(t)].push_back(
                {nCol, {obj.m_nType, obj.m_nIndex, obj.m_strText}});
            nCol += code.WidthOf(obj);
        });
    }
    return rows;
}

// The column from which a track's row differs (U where it does not): where the first token
// that is not the same, at the same column, starts, or where the shorter row ends.
std::int64_t FirstDifference(const std::vector<PlacedToken>& a, const std::vector<PlacedToken>& b,
                             int nEventCols) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i < n)
        return std::min(a[i].nCol, b[i].nCol);
    const auto end = [nEventCols](const std::vector<PlacedToken>& row) -> std::int64_t {
        if (row.empty())
            return 0;
        return row.back().nCol + (row.back().token.nType == TYPE_NOTE ? 1 : nEventCols);
    };
    if (a.size() == b.size())
        return U;
    return a.size() < b.size() ? end(a) : end(b);
}

// A song from the track notation ("ab|[%1]c": the cursor before "[%1]"), aligned, the anchor
// at the cursor, nothing to tell yet.
void Open(CZelEditDoc& doc, const QStringList& tracks) {
    SetSong(doc.m_Code, tracks);
    AlignAllTracks(doc.m_Code);
    doc.m_Code.TakeChangedFrom();
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
}

TEST(ChangeNotice, NamesTheTracksFromTheColumnWhereTheyChanged) {
    struct {
        const char* what;
        QStringList tracks;
        int nAnchor; // -1: at the cursor
        std::function<void(CSongEditor&, CZelEditDoc&)> edit;
        std::map<int, std::int64_t> from; // the tracks named; every other is unchanged
        CSongCaret before, after;
    } cases[] = {
        {"a note typed at the end of a track",
         {u"abc"_s, u"ab-|"_s},
         -1,
         [](CSongEditor& e, CZelEditDoc&) { e.OnChar(u'a'); },
         {{1, 3}},
         {1, 3, 3},
         {1, 4, 4}},
        {"a note typed in the middle: the notes of other tracks stay",
         {u"a|bc"_s, u"abc"_s},
         -1,
         [](CSongEditor& e, CZelEditDoc&) { e.OnChar(u'b'); },
         {{0, 1}},
         {0, 1, 1},
         {0, 2, 2}},
        // A track that ends in the gap whose rows changed is named from there too.
        {"an event inserted: the other tracks take a filler there",
         {u"a|bc"_s, u"abc"_s, u""_s, u"a"_s},
         -1,
         [](CSongEditor&, CZelEditDoc& doc) { InsertEventAtCursor(doc, 1, 8, QString()); },
         {{0, 1}, {1, 1}, {3, 1}},
         {0, 1, 1},
         {0, 6, 1}},
        {"a selection deleted",
         {u"ab[%8]c|d"_s, u"ab[%1]cd"_s},
         1,
         [](CSongEditor& e, CZelEditDoc&) { e.OnKeyDown(VK_DELETE); },
         {{0, 1}},
         {0, 8, 1},
         {0, 1, 1}},
        {"an event's value changed in its place",
         {u"ab|[%8]c"_s, u"ab[]c"_s},
         -1,
         [](CSongEditor&, CZelEditDoc& doc) { SetEventAtCursor(doc, 1, 9, QString()); },
         {{0, 2}},
         {0, 2, 2},
         {0, 2, 2}},
        {"the caret moved: no track",
         {u"ab|c"_s},
         -1,
         [](CSongEditor& e, CZelEditDoc&) { e.OnKeyDown(VK_RIGHT); },
         {},
         {0, 2, 2},
         {0, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZelEditDoc doc;
        Open(doc, c.tracks);
        if (c.nAnchor >= 0)
            doc.m_nAnchorCol = c.nAnchor;
        CEditHost host(&doc, 400, 300, false);
        CMemoryClipboard clipboard;
        CSongEditor editing(host, &clipboard);
        CNoticeView view(doc);
        c.edit(editing, doc);
        ASSERT_EQ(view.m_nWhole, 0);
        ASSERT_EQ(view.m_changes.size(), 1U);
        const CSongChange& change = view.m_changes.front();
        for (int t = 0; t < TRACK_COUNT; ++t) {
            const auto it = c.from.find(t);
            EXPECT_EQ(change.m_nFromCol[static_cast<std::size_t>(t)],
                      it == c.from.end() ? U : it->second)
                << "track " << t;
        }
        EXPECT_EQ(change.m_before, c.before);
        EXPECT_EQ(change.m_after, c.after);
    }
}

TEST(ChangeNotice, UndoAndRedoNameWhatTheyGiveBack) {
    CZelEditDoc doc;
    Open(doc, {u"a|bc"_s, u"abc"_s});
    CEditHost host(&doc, 400, 300, false);
    CSongEditor editing(host);
    CNoticeView view(doc);
    InsertEventAtCursor(doc, 1, 8, QString());
    for (const unsigned nCommand : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        view.Clear();
        editing.OnCommand(nCommand);
        ASSERT_EQ(view.m_nWhole, 0);
        ASSERT_FALSE(view.m_changes.empty());
        const auto from = view.FromCols();
        EXPECT_EQ(from[0], 1);
        EXPECT_EQ(from[1], 1);
        EXPECT_EQ(from[2], U);
        EXPECT_EQ(view.m_changes.back().m_after, CaretOf(doc));
    }
}

TEST(ChangeNotice, RandomSessionsNeverMissAChange) {
    constexpr int kSeeds = 400;
    int nNamed = 0; // tracks named later than column 0: the notice is not all
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        CZelEditDoc doc;
        QStringList tracks;
        const int nTracks = 1 + static_cast<int>(rng() % 6);
        for (int t = 0; t < nTracks; ++t)
            tracks.push_back(RandomTrack(rng, 16));
        tracks[static_cast<qsizetype>(rng() % static_cast<unsigned>(tracks.size()))].prepend(u'|');
        Open(doc, tracks);
        MarkNulls(doc.m_Code, rng);
        doc.m_Code.TakeChangedFrom();
        CEditHost host(&doc, 200, 120, false);
        CMemoryClipboard clipboard;
        CSongEditor editing(host, &clipboard);
        CNoticeView view(doc);
        for (int a = 0; a < 40; ++a) {
            SCOPED_TRACE(a);
            const Rows before = RowsOf(doc.m_Code);
            const CSongCaret caret = CaretOf(doc);
            view.Clear();
            host.m_bShift = rng() % 3 == 0;
            switch (rng() % 16) {
            case 0:
                editing.OnKeyDown(VK_LEFT);
                break;
            case 1:
                editing.OnKeyDown(VK_RIGHT);
                break;
            case 2:
                editing.OnKeyDown(rng() % 2 ? VK_UP : VK_DOWN);
                break;
            case 3:
                editing.OnKeyDown(VK_DELETE);
                break;
            case 4:
                editing.OnKeyDown(VK_BACK);
                editing.OnChar(8);
                break;
            case 5:
            case 6:
                editing.OnChar(u"ab-"_s[static_cast<qsizetype>(rng() % 3)].unicode());
                break;
            case 7:
                editing.OnCommand(rng() % 2 ? ID_EDIT_CUT : ID_EDIT_COPY);
                break;
            case 8:
                clipboard.PutText(RandomTrack(rng, 8));
                editing.OnCommand(ID_EDIT_PASTE);
                break;
            case 9:
                if (EventAtCursor(doc))
                    SetEventAtCursor(doc, static_cast<int>(rng() % 4),
                                     static_cast<std::int32_t>(rng() % 3), QString());
                break;
            case 10:
                InsertEventAtCursor(doc, static_cast<int>(rng() % 4),
                                    static_cast<std::int32_t>(rng() % 3), u"x"_s);
                break;
            case 11:
            case 12:
                editing.OnCommand(ID_EDIT_UNDO);
                break;
            case 13:
                editing.OnCommand(ID_EDIT_REDO);
                break;
            case 14:
                editing.OnCommand(ID_EDIT_SELECT_ALL);
                break;
            default:
                editing.OnCommand(ID_SELECT_PAGE);
                break;
            }
            host.m_bShift = false;
            if (view.m_nWhole > 0)
                continue; // all of it is repainted
            const Rows after = RowsOf(doc.m_Code);
            const auto from = view.FromCols();
            for (std::size_t t = 0; t < TRACK_COUNT; ++t) {
                const std::int64_t nDiffers =
                    FirstDifference(before[t], after[t], doc.m_Code.m_nEventCols);
                ASSERT_LE(from[t], nDiffers) << "track " << t;
                nNamed += from[t] != U && from[t] > 0 ? 1 : 0;
            }
            if (!view.m_changes.empty()) {
                EXPECT_EQ(view.m_changes.front().m_before, caret);
                EXPECT_EQ(view.m_changes.back().m_after, CaretOf(doc));
            } else {
                // Only a move the caller's view shows itself tells no view (Home, End).
                ASSERT_TRUE(before == after);
            }
        }
    }
    EXPECT_GT(nNamed, 1000);
}

} // namespace
