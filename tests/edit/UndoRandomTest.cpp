// Undo and redo on thousands of seeded random editing scripts, against snapshots of the whole
// song: whenever the history stands at step i, the song (every token's type, number and text,
// the header, the cursor and the anchor) is the one that stood there when step i was made;
// undoing every step gives the song as opened, redoing every step the song after the edits.
// The songs hold Null events of their own (at track ends, in the middle, with a number or a
// text), which realigning does not give back: undo must put back exactly what each edit's
// realignment took away, over steps of one edit and of several.
#include "edit/SongEditor.h"

#include "document/EventEdits.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/RandomSongs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The cursor as its track and index: a realigning undo or redo puts new fillers where the
// old ones stood, so the cursor's place, not its token, is what comes back.
struct Cursor {
    int nTrackNo;
    std::size_t nIndex;
    bool operator==(const Cursor&) const = default;
};

struct Snapshot {
    std::vector<SongToken> tokens; // every token of every track, tracks separated by a Null -2
    Cursor cursor{};
    int anchor = 0;
    CZelHeader header;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CZelEditDoc& doc) {
    Snapshot s;
    s.tokens = AllTokens(doc.m_Code);
    const TrackPos& cursor = doc.m_Code.m_Cursor;
    s.cursor = {cursor.m_nTrackNo, cursor.m_nIndex};
    s.anchor = doc.m_nAnchorCol;
    s.header = doc.m_Header;
    return s;
}

// The tokens of each track of a snapshot.
std::vector<std::vector<SongToken>> TracksOf(const Snapshot& s) {
    std::vector<std::vector<SongToken>> tracks(1);
    for (const SongToken& token : s.tokens) {
        if (token.nType == TYPE_NULL && token.nIndex == -2)
            tracks.emplace_back();
        else
            tracks.back().push_back(token);
    }
    return tracks;
}

// The tracks whose tokens differ between two snapshots.
int TracksChanged(const Snapshot& a, const Snapshot& b) {
    const std::vector<std::vector<SongToken>> ta = TracksOf(a);
    const std::vector<std::vector<SongToken>> tb = TracksOf(b);
    int n = 0;
    for (std::size_t t = 0; t < ta.size() && t < tb.size(); ++t)
        n += ta[t] == tb[t] ? 0 : 1;
    return n;
}

std::size_t TokenCount(const CZelCode& code) {
    std::size_t n = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        n += code.TrackLength(t);
    return n;
}

// The event dialog's edit and insertion and the song info's OK, through the edits their OK
// runs.
void EditEvent(CZelEditDoc& doc, std::mt19937& rng) {
    if (!EventAtCursor(doc))
        return;
    SetEventAtCursor(doc, static_cast<int>(rng() % 4), static_cast<std::int32_t>(rng() % 3) - 1,
                     rng() % 2 ? u"v"_s : QString());
}

void InsertEvent(CZelEditDoc& doc, std::mt19937& rng) {
    InsertEventAtCursor(doc, static_cast<int>(rng() % 4), static_cast<std::int32_t>(rng() % 3),
                        u"x"_s);
}

void EditInfo(CZelEditDoc& doc, std::mt19937& rng) {
    CSongInfo info = SongInfoOf(doc);
    if (rng() % 2)
        info.strTitle = u"t"_s + QString::number(rng() % 3);
    else
        info.nTimeBase = static_cast<std::int32_t>(rng() % 3);
    ApplySongInfo(doc, info);
}

TEST(UndoRandom, HistoryMatchesSnapshots) {
    constexpr int kSeeds = 2000;
    std::size_t nSteps = 0;
    std::size_t nRealigned = 0; // steps that changed tracks besides the edited one
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        CZelEditDoc doc;
        QStringList tracks;
        const int nTracks = 1 + static_cast<int>(rng() % 5);
        for (int t = 0; t < nTracks; ++t)
            tracks.push_back(RandomTrack(rng, 12));
        tracks[static_cast<qsizetype>(rng() % static_cast<unsigned>(tracks.size()))].prepend(u'|');
        SetSong(doc.m_Code, tracks);
        MarkNulls(doc.m_Code, rng);
        doc.m_Code.CursorToTrackStart();
        doc.m_nAnchorCol = 0;
        CEditHost host(&doc, 200, 120);
        CMemoryClipboard clipboard;
        CSongEditor editing(host, &clipboard);

        // after[i]: the song as step i left it (after[0]: as opened); before[i]: as it stood
        // just before step i, cursor and anchor included.
        std::vector<Snapshot> after{Take(doc)};
        std::vector<Snapshot> before{Snapshot{}};
        const CZelHistory& history = doc.m_History;
        const int nActions = 10 + static_cast<int>(rng() % 50);
        for (int a = 0; a < nActions; ++a) {
            const Snapshot previous = Take(doc);
            const std::size_t nIndex = history.GetIndex();
            host.m_bShift = rng() % 3 == 0;
            const auto nAction = static_cast<unsigned>(rng() % 20);
            switch (nAction) {
            case 0:
                editing.OnKeyDown(VK_LEFT);
                break;
            case 1:
                editing.OnKeyDown(VK_RIGHT);
                break;
            case 2:
                editing.OnKeyDown(VK_UP);
                break;
            case 3:
                editing.OnKeyDown(VK_DOWN);
                break;
            case 4:
                editing.OnKeyDown(VK_DELETE);
                break;
            case 5:
                editing.OnKeyDown(VK_BACK);
                break;
            case 6:
            case 7:
                editing.OnChar(u"ab-[?"_s[static_cast<qsizetype>(rng() % 5)].unicode());
                break;
            case 8:
                editing.OnCommand(ID_EDIT_CUT);
                break;
            case 9:
                editing.OnCommand(ID_EDIT_COPY);
                break;
            case 10:
                // Copy and paste double a track each time; the scripts stay small.
                if (TokenCount(doc.m_Code) < 200)
                    editing.OnCommand(ID_EDIT_PASTE);
                break;
            case 11:
                clipboard.PutText(RandomTrack(rng, 12));
                break;
            case 12:
                editing.OnCommand(ID_EDIT_SELECT_ALL);
                break;
            case 13:
                EditEvent(doc, rng);
                break;
            case 14:
                InsertEvent(doc, rng);
                break;
            case 15:
                EditInfo(doc, rng);
                break;
            case 16:
            case 17:
                editing.OnCommand(ID_EDIT_UNDO);
                break;
            case 18:
                editing.OnCommand(ID_EDIT_REDO);
                break;
            default:
                editing.OnCommand(ID_SELECT_PAGE);
                break;
            }
            host.m_bShift = false;
            host.Paint();
            const Snapshot now = Take(doc);
            if (nAction == 16 || nAction == 17) {
                ASSERT_EQ(history.GetIndex(), nIndex == 0 ? 0 : nIndex - 1);
                if (nIndex > 0) {
                    ASSERT_TRUE(now == before[nIndex]);
                }
            } else if (nAction == 18) {
                ASSERT_EQ(history.GetIndex(), std::min(nIndex + 1, history.GetCount()));
                if (history.GetIndex() > nIndex) {
                    ASSERT_TRUE(now == after[history.GetIndex()]);
                }
            } else if (history.GetIndex() == nIndex) {
                // No step: neither tracks nor header changed.
                ASSERT_TRUE(now.tokens == previous.tokens && now.header == previous.header);
            } else {
                ASSERT_EQ(history.GetIndex(), nIndex + 1);
                ASSERT_EQ(history.GetCount(), nIndex + 1);
                ASSERT_FALSE(now.tokens == previous.tokens && now.header == previous.header)
                    << "action " << nAction;
                after.resize(nIndex + 1);
                before.resize(nIndex + 1);
                after.push_back(now);
                before.push_back(previous);
            }
        }
        nSteps += history.GetCount();
        for (std::size_t n = 1; n < after.size(); ++n)
            nRealigned += TracksChanged(before[n], after[n]) > 1 ? 1U : 0U;
        // Undo everything, then redo everything.
        while (doc.CanUndo()) {
            const std::size_t nIndex = history.GetIndex();
            editing.OnCommand(ID_EDIT_UNDO);
            ASSERT_TRUE(Take(doc) == before[nIndex]);
        }
        ASSERT_TRUE(Take(doc).tokens == after.front().tokens);
        ASSERT_TRUE(Take(doc).header == after.front().header);
        while (doc.CanRedo()) {
            editing.OnCommand(ID_EDIT_REDO);
            ASSERT_TRUE(Take(doc) == after[history.GetIndex()]);
        }
        ASSERT_EQ(history.GetIndex() + 1, after.size());
    }
    // Many steps were played back, many of them realigning other tracks.
    EXPECT_GT(nSteps, 10000U);
    EXPECT_GT(nRealigned, 2000U);
}

} // namespace
