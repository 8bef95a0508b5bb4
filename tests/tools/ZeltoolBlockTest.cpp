// Blocks of several tracks through zeltool edit, that is through the editor's own windows:
// Alt+Shift+arrows and an Alt+drag (the pointer actions' keys), the clipboard's text exact,
// paste elsewhere and into a shorter track, Delete, Cut, undo and redo, the JSON's
// anchorTrack and the song saved with -o.
#include "tests/tools/ZeltoolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// Tracks 0 to 2 start with an event of five columns, so their notes stand at columns 5 to 8. Track
// 3 has no event and gets a filler in its place, which is why the results show it as []ab.
const QByteArray kSong = "TZEL;\r\nTimeBase=480\r\n[Code]\r\n0=[#0]abcd\r\n1=[%3:0]efgh\r\n"
                         "2=[$7:100]abcd\r\n3=ab\r\n";

// "t=tokens" for each track that is not empty, joined by "|".
std::string TracksOf(const QJsonObject& json) {
    QStringList lines;
    const QJsonArray tracks = json[u"tracks"].toArray();
    for (qsizetype t = 0; t < tracks.size(); ++t) {
        QString text;
        for (const QJsonValue& token : tracks[t].toArray())
            text += token.toString();
        if (!text.isEmpty())
            lines << QStringLiteral("%1=%2").arg(t).arg(text);
    }
    return lines.join(u'|').toStdString();
}

// Client pixels of column c of track t in the default view (columns of 10 pixels after the
// labels, rows of 24).
QString At(int t, int c) {
    // At(0, 6) gives 93,2 and At(1, 8) gives 113,26, each just inside its cell.
    return QStringLiteral("%1,%2").arg(3 * 10 + 2 + c * 10 + 1).arg(t * 24 + 2);
}

class ZeltoolBlockTest : public ::testing::Test {
protected:
    // Each call writes the song anew, so no case sees the edits of the one before.
    QJsonObject Edit(const QStringList& actions, const QStringList& options = {}) {
        const QString path = m_dir.filePath(QStringLiteral("song.zel"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSong);
        // Closing flushes the bytes to the file before the other process opens it.
        f.close();
        const ZeltoolResult r =
            RunZeltool(QStringList{QStringLiteral("edit"), path} + options + actions);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
    QTemporaryDir m_dir;
};

// The first Right passes the event to column 5, the second the note a to column 6. The block then
// takes in track 1 and two columns: 6 and 7, that is bc and fg.
const QStringList kKeysBlock = {u"key:Right"_qs, u"key:Right"_qs, u"key:Alt+Shift+Down"_qs,
                                u"key:Alt+Shift+Right"_qs, u"key:Alt+Shift+Right"_qs};
// The same block by pointer, from column 6 of track 0 to column 8 of track 1. Alt is named on all
// three actions because a key counts as held only in the action that names it.
const QStringList kDragBlock = {u"press:"_qs + At(0, 6) + u",alt"_qs,
                                u"move:"_qs + At(1, 8) + u",alt"_qs,
                                u"release:"_qs + At(1, 8) + u",alt"_qs};
const std::string kUnchanged = "0=[#0]abcd|1=[%3:0]efgh|2=[$7:100]abcd|3=[]ab";

TEST_F(ZeltoolBlockTest, Scenarios) {
    struct Case {
        const char* name;
        QStringList actions;
        std::string tracks;
        // While a block stands, the anchor is in track 0 and the cursor in track 1. Copy, cut and
        // delete give it up, so the anchor joins the cursor in track 1; undoing the cut brings the
        // block and anchor track 0 back.
        int nAnchorTrack;
        const char* clipboard; // nullptr: none
    };
    // For the paste, the cursor goes down from column 8 of track 1 to track 2, where bc lands
    // between c and d. Track 3 ends at column 7, so fg is added at its end. In the [Code] cases
    // the numbers 5 and 6 do not choose the tracks: the lines go in from the cursor's track on.
    const Case cases[] = {
        {"a block made with the keys, copied", kKeysBlock + QStringList{u"key:Ctrl+C"_qs},
         kUnchanged, 1, "0=bc\r\n1=fg\r\n"},
        {"a block made with an Alt+drag, copied", kDragBlock + QStringList{u"key:Ctrl+Insert"_qs},
         kUnchanged, 1, "0=bc\r\n1=fg\r\n"},
        {"the block before the copy", kKeysBlock, kUnchanged, 0, nullptr},
        {"pasted at another place and into a shorter track",
         kKeysBlock + QStringList{u"key:Ctrl+C"_qs, u"key:Down"_qs, u"key:Ctrl+V"_qs},
         "0=[#0]abcd|1=[%3:0]efgh|2=[$7:100]abcbcd|3=[]abfg", 3, "0=bc\r\n1=fg\r\n"},
        {"deleted", kKeysBlock + QStringList{u"key:Delete"_qs},
         "0=[#0]ad|1=[%3:0]eh|2=[$7:100]abcd|3=[]ab", 1, nullptr},
        {"cut", kDragBlock + QStringList{u"key:Ctrl+X"_qs},
         "0=[#0]ad|1=[%3:0]eh|2=[$7:100]abcd|3=[]ab", 1, "0=bc\r\n1=fg\r\n"},
        {"cut and undone: the block is back",
         kDragBlock + QStringList{u"key:Ctrl+X"_qs, u"key:Ctrl+Z"_qs}, kUnchanged, 0,
         "0=bc\r\n1=fg\r\n"},
        {"cut, undone and redone",
         kDragBlock + QStringList{u"key:Ctrl+X"_qs, u"key:Ctrl+Z"_qs, u"key:Ctrl+Y"_qs},
         "0=[#0]ad|1=[%3:0]eh|2=[$7:100]abcd|3=[]ab", 1, "0=bc\r\n1=fg\r\n"},
        {"行ごとに貼り付け of [Code] lines from a text editor",
         {u"key:Down"_qs, u"key:Down"_qs, u"key:Down"_qs, u"clipboard:5=ab\\r\\n6=c\\r\\n"_qs,
          u"key:Ctrl+Shift+V"_qs},
         "0=[#0]abcd|1=[%3:0]efgh|2=[$7:100]abcd|3=[]abab|4=[]c",
         4,
         "5=ab\r\n6=c\r\n"},
        {"plain text pastes into the cursor's track alone",
         {u"key:Down"_qs, u"key:Down"_qs, u"key:Down"_qs, u"clipboard:5=ab\\r\\n6=c\\r\\n"_qs,
          u"key:Ctrl+V"_qs},
         "0=[#0]abcd|1=[%3:0]efgh|2=[$7:100]abcd|3=[]abcab",
         3,
         "5=ab\r\n6=c\r\n"},
    };
    for (const Case& c : cases) {
        const QJsonObject json = Edit(c.actions);
        EXPECT_EQ(TracksOf(json), c.tracks) << c.name;
        // A missing key reads as -1, which no case expects.
        EXPECT_EQ(json[u"anchorTrack"].toInt(-1), c.nAnchorTrack) << c.name;
        const QJsonValue clip = json[u"clipboard"];
        // A null clipboard becomes "(none)", so it cannot be mistaken for an empty text.
        EXPECT_EQ(clip.isNull() ? std::string("(none)") : clip.toString().toStdString(),
                  c.clipboard ? c.clipboard : "(none)")
            << c.name;
    }
}

TEST_F(ZeltoolBlockTest, TheSongSavedAfterABlockEdit) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    Edit(kKeysBlock + QStringList{u"key:Delete"_qs}, {u"-o"_qs, out});
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Searching from [Code] on leaves the header lines out of the comparison. The filler of track
    // 3 is written to the file as well.
    EXPECT_TRUE(bytes.contains("[Code]\r\n0=[#0]ad\r\n1=[%3:0]eh\r\n2=[$7:100]abcd\r\n3=[]ab\r\n"))
        << bytes.toStdString();
}

} // namespace
