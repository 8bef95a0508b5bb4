// Blocks of several tracks through the editing core, as the keys, the pointer and the
// commands make them: a block stretched with Alt+Shift and with an Alt+drag, copied (the
// clipboard's text exact, marked as a block), pasted elsewhere and into a shorter track,
// deleted, cut, each undone and redone; over events, over Nulls and across tracks of
// different lengths. Plain text still pastes into the cursor's track alone.
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "view/SongViewCore.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

namespace {

// Keeps the rectangles inverted on it; draws nothing.
class CInvertLog : public CDC {
public:
    explicit CInvertLog(std::vector<CRect>& rects) : m_rects(rects) {}

protected:
    void DoFillRect(const CRect&, COLORREF) override {}
    int DoDrawText(const QString&, const CRect&, unsigned) override { return 0; }
    void DoTextOut(int, int, const QString&) override {}
    void DoInvertRect(const CRect& rect) override { m_rects.push_back(rect); }

private:
    // A reference to the host's list, because each device context is a short-lived object and its
    // rectangles have to outlast it.
    std::vector<CRect>& m_rects;
};

// A view without a window: the Shift and Alt keys to hold, the status bar's last text, the
// rectangles inverted outside painting.
class CBlockHost : public CSongViewCore {
public:
    explicit CBlockHost(CZelEditDoc& doc) : m_doc(doc) {}
    CZelEditDoc* GetViewDocument() const override { return &m_doc; }
    // With rows of 24 pixels, 480 pixels show 20 rows, which is room for every track, and PointOf
    // can do without a scroll offset.
    CRect GetViewClientRect() const override { return CRect(0, 0, 800, 480); }
    // The bar number is used directly as the index, so it must be 0 (horizontal) or 1 (vertical).
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override { m_bars[nBar] = si; }
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return m_bars[nBar]; }
    bool IsShiftDown() const override { return m_bShift; }
    bool IsAltDown() const override { return m_bAlt; }
    void ShowStatusText(const QString& strText) override { m_strStatus = strText; }
    std::unique_ptr<CDC> GetViewDC() override { return std::make_unique<CInvertLog>(m_inverted); }

    std::vector<CRect> m_inverted;
    bool m_bShift = false;
    bool m_bAlt = false;
    QString m_strStatus;

private:
    CZelEditDoc& m_doc;
    SCROLLINFO m_bars[2] = {};
};

// The order of the members matters: the host refers to the document, and the editor to the host
// and the clipboard. They are built from top to bottom and destroyed in reverse, so nothing is
// used before it exists or after it is gone.
struct Session {
    CZelEditDoc doc;
    CBlockHost host{doc};
    CMemoryClipboard clipboard;
    CSongEditor editing{host, &clipboard};

    explicit Session(const std::vector<const char*>& song) {
        doc.m_Code.Clear();
        for (std::size_t t = 0; t < song.size(); ++t)
            doc.m_Code.AppendTokens(static_cast<int>(t), QString::fromUtf8(song[t]));
        // Alignment needs all tracks in place, since an event in one track puts a filler into the
        // others: "ab" beside "[#0]abcd" becomes "[]ab". The cursor is set afterwards, on the
        // aligned text.
        doc.m_Code.AlignAll();
        doc.m_Code.CursorToStart();
    }

    // The x value skips the labels, 3 columns and 2 pixels wide, and lands one pixel inside the
    // column; the y value lands 2 pixels inside a row of two line heights. With columns of 10 and
    // lines of 12 pixels, track 1, column 8 is 30 + 2 + 80 + 1 = 113 and 24 + 2 = 26.
    CPoint PointOf(int nTrack, int nCol) const {
        const int cw = doc.m_nColWidth;
        return CPoint(3 * cw + 2 + nCol * cw + 1, nTrack * 2 * doc.m_nLineHeight + 2);
    }

    // One input: "Right", "S+Down" (Shift), "AS+Down" (Alt+Shift), "Delete", "Back", a command
    // ("copy", "cut", "paste", "rows", "undo", "redo"), "at:T,C" (a click), "drag:T,C-T,C"
    // (an Alt+drag), "clip:TEXT" (plain text on the clipboard).
    void Give(const std::string& input) {
        const QString in = QString::fromStdString(input);
        if (in.startsWith(u"clip:")) {
            // The scripts write a line break as a backslash and an n; it becomes CR LF here.
            clipboard.PutText(in.mid(5).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
            return;
        }
        if (in.startsWith(u"at:") || in.startsWith(u"drag:")) {
            // "0,6-1,8" gives two points, the press and the release. A click gives one, which then
            // serves as both, so the pointer does not move.
            const QStringList ends = in.mid(in.indexOf(u':') + 1).split(u'-');
            std::vector<CPoint> points;
            for (const QString& end : ends) {
                const QStringList tc = end.split(u',');
                points.push_back(PointOf(tc[0].toInt(), tc[1].toInt()));
            }
            host.m_bAlt = in.startsWith(u"drag:");
            editing.OnLButtonDown(points.front());
            // Alt is let go before the pointer moves, so the kind of drag must be settled by the
            // press.
            host.m_bAlt = false;
            editing.OnMouseMove(points.back());
            editing.OnLButtonUp(points.back());
            return;
        }
        static const std::pair<const char*, unsigned> kCommands[] = {
            {"copy", ID_EDIT_COPY},       {"cut", ID_EDIT_CUT},   {"paste", ID_EDIT_PASTE},
            {"rows", ID_EDIT_PASTE_ROWS}, {"undo", ID_EDIT_UNDO}, {"redo", ID_EDIT_REDO}};
        for (const auto& [name, nID] : kCommands) {
            if (input == name) {
                editing.OnCommand(nID);
                return;
            }
        }
        QString key = in;
        // "AS+Down" does not start with "S+", so both prefixes are tested for Shift. Without a
        // prefix indexOf gives -1 and mid(0) keeps the whole name.
        host.m_bShift = key.startsWith(u"S+") || key.startsWith(u"AS+");
        host.m_bAlt = key.startsWith(u"AS+");
        key = key.mid(key.indexOf(u'+') + 1);
        static const std::pair<const char*, unsigned> kKeys[] = {
            {"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Up", VK_UP},
            {"Down", VK_DOWN}, {"Delete", VK_DELETE}, {"Back", VK_BACK}};
        // Each key runs as one undo step, which the scenarios rely on. A name outside the table
        // does nothing and raises no error, so a misspelt input shows up only as a wrong result.
        for (const auto& [name, vk] : kKeys)
            if (key == QLatin1String(name))
                doc.EditInOneStep([&] { editing.OnKeyDown(vk); });
        host.m_bShift = host.m_bAlt = false;
    }

    std::string Tracks() const {
        QStringList lines;
        for (int t = 0; t < TRACK_COUNT; ++t) {
            std::u16string text;
            for (const CZelObj& obj : doc.m_Code.Tokens(t))
                obj.AppendTokenTo(text);
            lines.push_back(QString::fromStdU16String(text));
        }
        // Empty tracks at the end are dropped so that expected texts stay short; those in between
        // are kept, since the place between the bars tells the track number.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(u'|').toStdString();
    }
    // "cursor track,col anchor track,col"
    std::string Places() const {
        // The cursor is stored as a position in its track and the anchor as a column, so the
        // cursor is converted and the two can be compared.
        return QStringLiteral("%1,%2 %3,%4")
            .arg(doc.m_Code.m_Cursor.m_nTrackNo)
            .arg(doc.m_Code.ColumnOf())
            .arg(doc.m_nAnchorTrack)
            .arg(doc.m_nAnchorCol)
            .toStdString();
    }
};

struct Case {
    const char* name;
    std::vector<const char*> song;
    std::vector<std::string> inputs;
    const char* tracks;            // after the inputs, tracks joined by "|"
    const char* places;            // cursor and anchor after them
    const char* clipboard;         // nullptr: nothing was put there
    bool bBlockOnClipboard = true; // the clipboard holds a block
};

// From column 0, Right passes the event to column 5 and then "a" to column 6, where the anchor
// stays. Down and two steps right put the cursor in track 1 at column 8. The block is columns 6
// and 7 of tracks 0 and 1: "bc" over "fg".
const std::vector<std::string> kBlockBC = {"Right", "Right", "AS+Down", "AS+Right", "AS+Right"};

// The first list is taken by value, so the shared kBlockBC is not changed by the inputs added to
// it.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Three tracks start with an event and the last with a letter, so every expected text shows "[]ab"
// for it. It is also the shorter track that the paste cases need.
const std::vector<const char*> kSong = {"[#0]abcd", "[%3:0]efgh", "[$7:100]abcd", "ab"};

// After a block paste the cursor is behind the first row's text and the anchor in the last pasted
// track at the column of the paste. Pasting "bc" over "fg" at track 2, column 8 gives "2,10 3,8".
// The numbers before "=" do not name the target: the lines "12=" and "13=" pasted at track 3 go to
// tracks 3 and 4.
const Case kCases[] = {
    {"Alt+Shift stretches a block; copy takes its track lines and collapses it", kSong,
     Then(kBlockBC, {"copy"}), "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab", "1,8 1,8",
     "0=bc\r\n1=fg\r\n"},
    {"an Alt+drag makes the same block from the press to the pointer",
     kSong,
     {"drag:0,6-1,8", "copy"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab",
     "1,8 1,8",
     "0=bc\r\n1=fg\r\n"},
    {"a drag without Alt stays in the pressed track",
     kSong,
     {"at:0,6", "S+Down", "copy"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab",
     "1,6 1,6",
     nullptr},
    {"Shift+Up and Down after a block make it one track again", kSong,
     Then(kBlockBC, {"S+Down", "copy"}), "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab", "2,8 2,8", "bc",
     false},
    {"a block upwards copies top first",
     kSong,
     {"Down", "Right", "Right", "AS+Up", "AS+Right", "copy"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab",
     "0,7 0,7",
     "0=b\r\n1=f\r\n"},
    {"a block over events and fillers",
     kSong,
     {"AS+Down", "AS+Down", "AS+Down", "AS+Right", "copy"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]ab",
     "3,5 3,5",
     "0=[#0]\r\n1=[%3:0]\r\n2=[$7:100]\r\n3=[]\r\n"},
    {"a copied block pastes before the cursor's token, into a shorter track at its end", kSong,
     Then(kBlockBC, {"copy", "Down", "paste"}), "[#0]abcd|[%3:0]efgh|[$7:100]abcbcd|[]abfg",
     "2,10 3,8", "0=bc\r\n1=fg\r\n"},
    {"a block pasted into two shorter tracks goes to their ends", kSong,
     Then(kBlockBC, {"copy", "Down", "Down", "paste"}),
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]abbc|[]fg", "3,9 4,7", "0=bc\r\n1=fg\r\n"},
    {"Delete takes the block's columns from every track", kSong, Then(kBlockBC, {"Delete"}),
     "[#0]ad|[%3:0]eh|[$7:100]abcd|[]ab", "1,6 1,6", nullptr},
    {"Backspace does the same", kSong, Then(kBlockBC, {"Back"}),
     "[#0]ad|[%3:0]eh|[$7:100]abcd|[]ab", "1,6 1,6", nullptr},
    {"Cut copies the block first", kSong, Then(kBlockBC, {"cut"}),
     "[#0]ad|[%3:0]eh|[$7:100]abcd|[]ab", "1,6 1,6", "0=bc\r\n1=fg\r\n"},
    {"a block over Nulls: an event row that only a Null shares goes",
     {"a[]b", "c[#0]d", "e"},
     {"Right", "AS+Down", "AS+Right", "Delete"},
     "ab|cd|e",
     "1,1 1,1",
     nullptr},
    {"a block past the end of a shorter track",
     {"abcdef", "ab", "abcdef"},
     {"Right", "AS+Down", "AS+Down", "AS+Right", "AS+Right", "AS+Right", "Delete"},
     "aef|a|aef",
     "2,1 2,1",
     nullptr},
    {"行ごとに貼り付け takes N= lines of plain text and skips other lines",
     kSong,
     {"Down", "Down", "Down", "clip:12=ab\\nnot a line\\n13=[%3:0]c\\n", "rows"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]abab|[%3:0]c",
     "3,7 4,0",
     "12=ab\r\nnot a line\r\n13=[%3:0]c\r\n",
     false},
    {"plain text pastes into the cursor's track alone, line breaks ignored",
     kSong,
     {"Down", "Down", "Down", "clip:1=ab\\n2=c", "paste"},
     "[#0]abcd|[%3:0]efgh|[$7:100]abcd|[]abcab",
     "3,8 3,0",
     "1=ab\r\n2=c",
     false},
};

TEST(BlockEditingTest, Scenarios) {
    for (const Case& c : kCases) {
        Session s(c.song);
        // Taken after the session aligned the song, so fillers added at the start do not count as
        // a change.
        const std::string before = s.Tracks();
        for (const std::string& input : c.inputs)
            s.Give(input);
        EXPECT_EQ(s.Tracks(), c.tracks) << c.name;
        EXPECT_EQ(s.Places(), c.places) << c.name;
        const std::optional<QString> clip = s.clipboard.GetText();
        // "(none)" keeps a clipboard that was never filled apart from one holding an empty text.
        EXPECT_EQ(clip ? clip->toStdString() : std::string("(none)"),
                  c.clipboard ? c.clipboard : "(none)")
            << c.name;
        if (c.clipboard) {
            EXPECT_EQ(s.clipboard.GetBlock().has_value(), c.bBlockOnClipboard) << c.name;
        }
        // One input, one step: undo gives the song and the block back, redo the change.
        if (s.Tracks() == before)
            continue;
        const std::string after = s.Tracks();
        const std::string placesAfter = s.Places();
        ASSERT_TRUE(s.doc.CanUndo()) << c.name;
        s.Give("undo");
        EXPECT_EQ(s.Tracks(), before) << c.name;
        // The inputs of a case make at most one edit, so a single undo has to use up the history.
        EXPECT_FALSE(s.doc.CanUndo()) << c.name << ": more than one step";
        s.Give("redo");
        EXPECT_EQ(s.Tracks(), after) << c.name;
        EXPECT_EQ(s.Places(), placesAfter) << c.name;
    }
}

TEST(BlockEditingTest, UndoRestoresTheBlockWithItsTrack) {
    Session s(kSong);
    for (const std::string& input : kBlockBC)
        s.Give(input);
    // The anchor stays in track 0 at column 6 and the cursor is in track 1 at column 8. Delete
    // brings both to one place, so undo has to restore two tracks and two columns, not just the
    // text.
    ASSERT_EQ(s.Places(), "1,8 0,6");
    s.Give("Delete");
    s.Give("undo");
    EXPECT_EQ(s.Places(), "1,8 0,6");
    EXPECT_TRUE(s.doc.HasBlock());
}

TEST(BlockEditingTest, TheBandShowsInEachRowOfTheBlock) {
    Session s(kSong);
    s.Give("Right");
    s.Give("Right");
    s.Give("AS+Down");
    s.Give("AS+Down");
    s.Give("AS+Right");
    // Moving the cursor may invert rectangles as well; clearing the list leaves just those of the
    // explicit call.
    s.host.m_inverted.clear();
    s.host.InvertBand();
    // Columns 6 and 7 of tracks 0 to 2: 32 pixels of labels, 10 a column, rows of 24.
    ASSERT_EQ(s.host.m_inverted.size(), 3U);
    for (int t = 0; t < 3; ++t) {
        const CRect& rc = s.host.m_inverted[static_cast<std::size_t>(t)];
        EXPECT_EQ(rc.left, 3 * 10 + 2 + 6 * 10) << t;
        EXPECT_EQ(rc.right - rc.left, 10) << t;
        EXPECT_EQ(rc.top, t * 24) << t;
    }
    // Shift alone makes it one row again.
    s.Give("S+Right");
    s.host.m_inverted.clear();
    s.host.InvertBand();
    EXPECT_EQ(s.host.m_inverted.size(), 1U);
}

TEST(BlockEditingTest, LinesBelowTheLastTrackAreLeftOutAndTold) {
    // The 17 moves down put the cursor in track 17. The first two of the four lines fill tracks 17
    // and 18, the last there is, and the other two are dropped and counted in the status text.
    Session s({"a"});
    for (int i = 0; i < 17; ++i)
        s.Give("Down");
    s.clipboard.PutBlock(QStringLiteral("0=a\r\n1=b\r\n2=c\r\n3=d\r\n"));
    s.Give("paste");
    EXPECT_EQ(s.Tracks(), "a|||||||||||||||||a|b");
    EXPECT_EQ(s.host.m_strStatus.toStdString(),
              "R03 より下にはみ出した 2 行は貼り付けませんでした。");
}

// A NUL in a pasted line would end the file when the song is saved: it goes, in an event's
// value as between tokens, as a plain paste drops it.
TEST(BlockEditingTest, ANulInAPastedLineGoes) {
    // Both ways in are tested, since a marked block and plain text pasted as rows arrive through
    // different commands.
    for (const bool bBlock : {true, false}) {
        SCOPED_TRACE(bBlock ? "a block" : "rows of plain text");
        Session s({"a", "b"});
        // One NUL stands between the letters c and d, the other inside the event's value between x
        // and y. The neighbours must close up around both, giving "cd[%1:xy]", and the rest of the
        // line and the next line must still arrive.
        const QString text = QStringLiteral("0=c") + QChar(u'\0') + QStringLiteral("d[%1:x") +
                             QChar(u'\0') + QStringLiteral("y]\r\n1=e\r\n");
        if (bBlock) {
            s.clipboard.PutBlock(text);
            s.Give("paste");
        } else {
            s.clipboard.PutText(text);
            s.Give("rows");
        }
        EXPECT_EQ(s.Tracks(), "cd[%1:xy]a|eb");
    }
}

} // namespace
