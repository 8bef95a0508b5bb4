// The track list: stable positions, insertion, removal, search, and the summary beside it.
#include "model/ZelTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the list of a track's tokens and the summary, a flat array of the same tokens and their
// kinds in list order. A POSITION leads to the token itself and stays valid while others are
// inserted or removed. The track owns the tokens added to it until Detach hands one back. Changing
// the list or a token's type must update the summary or drop it, and GetSummary makes a new one
// when none stands.
CZelObj* Note(char c) {
    auto* p = new CZelObj;
    p->Set(TYPE_NOTE, 0, QString(QChar::fromLatin1(c)));
    return p;
}

QString Text(const CZelTrack& t) {
    QString s;
    for (const CZelObj& o : t)
        s += o.FormatToken();
    return s;
}

TEST(ZelTrack, PositionsStayValidAcrossInsertAndRemove) {
    CZelTrack t;
    POSITION a = t.AddTail(Note('a'));
    POSITION c = t.AddTail(Note('c'));
    POSITION b = t.InsertBefore(c, Note('b'));
    // Inserting before the first token gives the list a new head, while a still names the same
    // token.
    t.InsertBefore(a, Note('o'));
    EXPECT_EQ(Text(t), QStringLiteral("oabc"));
    t.RemoveAt(b);
    EXPECT_EQ(Text(t), QStringLiteral("oac"));
    // Both links must close over the removed token; checking one direction would miss a broken
    // link in the other.
    EXPECT_EQ(CZelTrack::NextOf(a), c);
    EXPECT_EQ(CZelTrack::PrevOf(c), a);
    EXPECT_EQ(t.GetCount(), 3U);
    EXPECT_EQ(t.GetTailPosition(), c);
}

TEST(ZelTrack, WalksBothWays) {
    CZelTrack t;
    for (char c : {'a', 'b', 'c'})
        t.AddTail(Note(c));
    QString forward, backward;
    // GetNext returns the token at p and moves p on, so the loop has no step of its own. GetPrev
    // does the same towards the head.
    for (POSITION p = t.GetHeadPosition(); p;)
        forward += t.GetNext(p)->m_strText;
    for (POSITION p = t.GetTailPosition(); p;)
        backward += t.GetPrev(p)->m_strText;
    EXPECT_EQ(forward, QStringLiteral("abc"));
    EXPECT_EQ(backward, QStringLiteral("cba"));
}

TEST(ZelTrack, FindSearchesFromAPosition) {
    CZelTrack t;
    POSITION a = t.AddTail(Note('a'));
    POSITION b = t.AddTail(Note('b'));
    EXPECT_EQ(t.Find(a), a);
    // The search starts at b and goes only towards the tail, so the earlier a is not found.
    EXPECT_EQ(t.Find(a, b), nullptr);
    EXPECT_EQ(t.Find(b, a), b);
}

TEST(ZelTrack, DetachHandsOwnershipBack) {
    CZelTrack t;
    POSITION a = t.AddTail(Note('a'));
    t.AddTail(Note('b'));
    CZelObj* p = t.Detach(a);
    EXPECT_EQ(Text(t), QStringLiteral("b"));
    // The detached token is still alive and can be added again; it now lands at the end.
    t.AddTail(p);
    EXPECT_EQ(Text(t), QStringLiteral("ba"));
    t.RemoveAll();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.GetHeadPosition(), nullptr);
}

// The summary must always describe the list as it stands, whatever changed it.
void ExpectSummaryMatches(const CZelTrack& t) {
    const CZelTrack::Summary& s = t.GetSummary();
    // ASSERT, because the loop below indexes both arrays by the token count. It leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(s.nodes.size(), t.GetCount());
    ASSERT_EQ(s.kinds.size(), t.GetCount());
    std::size_t i = 0;
    for (POSITION p = t.GetHeadPosition(); p; p = CZelTrack::NextOf(p), ++i) {
        EXPECT_EQ(s.nodes[i], p) << i;
        EXPECT_EQ(s.kinds[i], CZelType::KindOf(p->m_nType)) << i;
    }
}

CZelObj* Token(std::uint8_t type) {
    auto* p = new CZelObj;
    p->Set(type, 1, QString());
    return p;
}

TEST(ZelTrack, SummaryFollowsEveryChange) {
    CZelTrack t;
    // Each of these calls goes through GetSummary and so leaves a summary standing, which the next
    // change could make stale.
    ExpectSummaryMatches(t);
    POSITION a = t.AddTail(Note('a'));
    POSITION e = t.AddTail(Token(TYPE_KERNEL));
    ExpectSummaryMatches(t); // appended to a summary already made
    POSITION n = t.InsertBefore(a, Token(TYPE_NULL));
    ExpectSummaryMatches(t);
    e->Set(TYPE_NULL, 0, QString()); // a kind change in place, through Set
    ExpectSummaryMatches(t);
    // An assignment to m_nType must reach the track that holds the token, or the summary would
    // keep the old kind.
    n->m_nType = TYPE_NOTE; // and by writing the field
    ExpectSummaryMatches(t);
    n->m_nType = a->m_nType; // copying another token's type
    ExpectSummaryMatches(t);
    // Detach passes ownership to the caller, hence the delete.
    delete t.Detach(a);
    ExpectSummaryMatches(t);
    delete t.Detach(t.GetTailPosition());
    ExpectSummaryMatches(t);
    t.RemoveAll();
    ExpectSummaryMatches(t);
}

TEST(ZelTrack, PreparedSummaryFollowsAppendedTokens) {
    CZelTrack t;
    // Prepared while the track is empty, so the tokens appended next are recorded as they come and
    // no later walk is needed.
    t.PrepareSummary(1000);
    EXPECT_TRUE(t.HasSummary());
    for (int i = 0; i < 10; ++i)
        t.AddTail(i % 3 ? Note('a') : Token(TYPE_CONTROL));
    EXPECT_TRUE(t.HasSummary());
    t.TrimSummary();
    ExpectSummaryMatches(t);
    t.InsertBefore(t.GetHeadPosition(), Token(TYPE_NULL));
    t.PrepareSummary(5);
    t.AddTail(Note('b'));
    ExpectSummaryMatches(t);
    t.GetHeadPosition()->m_nType = TYPE_NOTE; // out of date now
    t.PrepareSummary(5); // a track with tokens and no summary is left to the walk
    EXPECT_FALSE(t.HasSummary());
    t.AddTail(Token(TYPE_NULL));
    ExpectSummaryMatches(t);
}

TEST(ZelTrack, KindChangesOutsideATrackCountForNothing) {
    CZelTrack t;
    t.AddTail(Note('a'));
    // Called only to make a summary, so that the checks below have one to lose.
    t.GetSummary();
    ASSERT_TRUE(t.HasSummary());
    CZelObj loose;
    loose.m_nType = TYPE_KERNEL;
    loose.ParseToken(u"b");
    EXPECT_TRUE(t.HasSummary());
    CZelObj* p = t.Detach(t.GetHeadPosition());
    // Makes a summary of the now empty track, so the last check does not depend on what Detach did
    // to the old one.
    t.GetSummary();
    p->m_nType = TYPE_NULL; // detached: no longer in a track
    EXPECT_TRUE(t.HasSummary());
    delete p;
}

struct ChangesCase {
    const char* name;
    // Each change names a token by its index before any change, then the fillers to insert before
    // it and whether to remove it. Index 5 is the end of the five tokens. The cases list their
    // changes in ascending order.
    std::vector<CZelTrack::Change> changes;
    int cursor;        // index of the cursor's token before, -1 for the end
    const char* after; // "." for a filler
    int cursorAfter;   // index after, -1 for the end
};

class ApplyChangesTest : public ::testing::TestWithParam<ChangesCase> {};

TEST_P(ApplyChangesTest, InsertsFillersRemovesTokensAndMovesTheCursor) {
    const ChangesCase& c = GetParam();
    CZelTrack t;
    std::vector<POSITION> before;
    for (char ch : std::string("abcde"))
        before.push_back(t.AddTail(Note(ch)));
    const POSITION cursor = c.cursor < 0 ? nullptr : before[static_cast<std::size_t>(c.cursor)];
    // Returns where the cursor stands afterwards, null for the end, as the token it was on may be
    // gone.
    const POSITION after = t.ApplyChanges(c.changes, cursor);
    QString text;
    for (const CZelObj& o : t)
        text += o.m_nType == TYPE_NULL ? QStringLiteral(".") : o.m_strText;
    EXPECT_EQ(text, QString::fromLatin1(c.after));
    int index = 0;
    POSITION p = t.GetHeadPosition();
    for (; p && p != after; p = CZelTrack::NextOf(p))
        ++index;
    // A null result cannot be told from the walk alone, which would just run to the end, so it is
    // turned into -1 here.
    EXPECT_EQ(after ? index : -1, c.cursorAfter);
    ExpectSummaryMatches(t);
}

// A cursor whose token is removed moves to whatever then follows, a filler included. In
// "cursorToFiller" b goes and a filler is put before c, so the cursor lands on that filler at
// index 1. In "fillers" the cursor stays on d, which three fillers shift from 3 to 6.
INSTANTIATE_TEST_SUITE_P(
    Changes, ApplyChangesTest,
    ::testing::Values(
        ChangesCase{"fillers", {{0, 1, false}, {3, 2, false}}, 3, ".abc..de", 6},
        ChangesCase{"removal", {{1, 0, true}, {4, 0, true}}, 0, "acd", 0},
        ChangesCase{"cursorToNext", {{1, 0, true}, {2, 0, true}}, 1, "ade", 1},
        ChangesCase{"cursorToFiller", {{1, 0, true}, {2, 1, false}}, 1, "a.cde", 1},
        ChangesCase{"cursorToEnd", {{3, 0, true}, {4, 0, true}}, 3, "abc", -1},
        ChangesCase{"fillerThenRemoval", {{2, 1, true}}, -1, "ab.de", -1},
        ChangesCase{"fillersAtEnd", {{5, 2, false}}, 4, "abcde..", 4},
        // Between the changes the tokens move right, then left, then stay.
        ChangesCase{"runsMovingBothWays",
                    {{0, 1, false}, {1, 0, true}, {2, 0, true}, {4, 1, false}},
                    2,
                    ".ad.e",
                    2},
        ChangesCase{
            "removalsThenFillers", {{0, 0, true}, {1, 0, true}, {3, 3, false}}, 2, "c...de", 0}),
    [](const ::testing::TestParamInfo<ChangesCase>& param) {
        // GoogleTest builds the test name from this, so case names must be unique and hold only
        // letters, digits or underscores.
        return std::string(param.param.name);
    });

} // namespace
