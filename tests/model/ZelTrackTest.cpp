// The track list: stable positions, insertion, removal, search.
#include "model/ZelTrack.h"

#include <gtest/gtest.h>

namespace {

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
    t.InsertBefore(a, Note('o'));
    EXPECT_EQ(Text(t), QStringLiteral("oabc"));
    t.RemoveAt(b);
    EXPECT_EQ(Text(t), QStringLiteral("oac"));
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
    EXPECT_EQ(t.Find(a, b), nullptr);
    EXPECT_EQ(t.Find(b, a), b);
}

TEST(ZelTrack, DetachHandsOwnershipBack) {
    CZelTrack t;
    POSITION a = t.AddTail(Note('a'));
    t.AddTail(Note('b'));
    CZelObj* p = t.Detach(a);
    EXPECT_EQ(Text(t), QStringLiteral("b"));
    t.AddTail(p);
    EXPECT_EQ(Text(t), QStringLiteral("ba"));
    t.RemoveAll();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.GetHeadPosition(), nullptr);
}

} // namespace
