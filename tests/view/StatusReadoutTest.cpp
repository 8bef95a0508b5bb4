// The cursor's readout and the texts of what the cursor or the pointer stands on: every kind of
// place, selections and song pages; the event texts, as the event dialog names them.
#include "view/StatusReadout.h"

#include "document/ZelEditDoc.h"
#include "tests/support/TestSupport.h"
#include "view/ViewGeometry.h"
#include "vocab/Vocab.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Compares the texts built for the status line, the tooltip and speech with literal expected
// strings. The cursor tests fill a document from short token strings and place the cursor by token
// index and track, from which the readout works out column, position, page and selection; the
// event texts are also checked on single tokens without a document. PrintTo makes gtest show a
// QString as text when a check fails, and stands in the global namespace, where QString is
// declared, so that lookup by argument type finds it.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Reads up to the terminating zero. UTF-16 literals keep the Japanese texts independent of the
// compiler's narrow character set.
QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

TEST(StatusReadout, EveryKindOfCursorPlace) {
    // N01: a b at 0-1, Page=> at 2-6, c d e at 7-9, <=Page at 10-14, f g at 15-16.
    const char* kPaged = "ab[%8]cde[%9]fg";
    // Events are five columns wide: a is at 5, <=Page at 6-10, the second Page=> at 11-15 and b at
    // 16. Token index 4 is therefore column 16, position 5.
    const char* kTwoPages = "[%8]a[%9][%8]b[%9]";
    struct {
        const char* what;
        const char* track1;
        int track;
        std::size_t index;
        int anchor; // -1: no selection
        // The page part has three forms: "-" for a track without pages, "-/1" for a place in no
        // page of a track that has one, and "1/1" for page and page count.
        const char16_t* text;
    } cases[] = {
        {"first token, before the first page", kPaged, 1, 0, -1,
         u"トラック N01  列 0  位置 1  ページ -/1"},
        {"on the page-begin event", kPaged, 1, 2, -1, u"トラック N01  列 2  位置 3  ページ 1/1"},
        {"inside the page", kPaged, 1, 5, -1, u"トラック N01  列 9  位置 6  ページ 1/1"},
        {"after the page's end: the page selection still starts there", kPaged, 1, 8, -1,
         u"トラック N01  列 16  位置 9  ページ 1/1"},
        {"at the end of the track: no page", kPaged, 1, 9, -1,
         u"トラック N01  列 17  位置 10  ページ -/1"},
        {"the SYS track, without pages", kPaged, 0, 0, -1, u"トラック SYS  列 0  位置 1  ページ -"},
        {"an empty track at the bottom", kPaged, 18, 0, -1,
         u"トラック R03  列 0  位置 1  ページ -"},
        {"the second of two pages", kTwoPages, 1, 4, -1,
         u"トラック N01  列 16  位置 5  ページ 2/2"},
        {"a selection to the right", kPaged, 1, 5, 0,
         u"トラック N01  列 9  位置 6  ページ 1/1  選択 9列"},
        {"a selection to the left", kPaged, 1, 2, 16,
         u"トラック N01  列 2  位置 3  ページ 1/1  選択 14列"},
    };
    for (const auto& c : cases) {
        CZelEditDoc doc;
        FillTracks(doc.m_Code, {"x", c.track1});
        doc.m_Code.m_Cursor = TrackPos{c.index, c.track};
        // The cursor must be set first, because ColumnOf reads it; an anchor at the cursor's own
        // column means no selection. Otherwise the length is the distance either way: cursor 9 and
        // anchor 0 give 9 columns, cursor 2 and anchor 16 give 14.
        doc.m_nAnchorCol = c.anchor < 0 ? doc.m_Code.ColumnOf() : c.anchor;
        EXPECT_EQ(CursorReadout(doc), U(c.text)) << c.what;
    }
}

TEST(StatusReadout, TheEventAtTheCursorAndWhatIsSpoken) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"a[%3:0]"});
    // A note has no event line but is spoken; index 2, one past the last token, is a valid cursor
    // place and gives two empty texts.
    struct {
        std::size_t index;
        const char16_t* line;
        const char16_t* spoken;
    } cases[] = {
        {0, u"", u"a"},
        {1,
         u"[%3:0]  Prog / Program  Kernel 3  イベントの値: 0 (Acoustic Grand Piano)  説明: "
         u"楽器の選択",
         u"[%3:0] Program Acoustic Grand Piano"},
        {2, u"", u""}, // the end of the track
    };
    for (const auto& c : cases) {
        doc.m_Code.m_Cursor = TrackPos{c.index, 0};
        EXPECT_EQ(CursorEventLine(doc), U(c.line)) << c.index;
        EXPECT_EQ(CursorSpokenToken(doc), U(c.spoken)) << c.index;
    }
}

TEST(StatusReadout, TheTooltipOfTheEventBoxUnderThePointer) {
    CZelEditDoc doc;
    // SYS: a at x 32-41, Program at 42-91; N01: a filler, then b at x 82-91.
    FillTracks(doc.m_Code, {"a[%3:0]", "[]b"});
    const QString strProgram = U(u"[%3:0]\nProg / Program\nKernel 3\nイベントの値: 0 (Acoustic "
                                 u"Grand Piano)\n説明: 楽器の選択");
    struct {
        const char* what;
        int firstCol;
        // The five-column box at column 1 covers x 42 to 91 and y 0 to 23, so {91, 23} is its last
        // pixel. With first column 1 it moves to x 32 to 81. The 19 rows end at y 456, above 470.
        CPoint point;
        QString tip;
    } cases[] = {
        {"the event's box", 0, {50, 10}, strProgram},
        {"its last pixel", 0, {91, 23}, strProgram},
        {"a note cell", 0, {35, 10}, {}},
        {"right of the track's end", 0, {95, 10}, {}},
        {"the label column", 0, {10, 10}, {}},
        {"a filler", 0, {50, 30}, {}},
        {"below the last row", 0, {50, 470}, {}},
        {"scrolled one column: the box starts at the grid's left", 1, {33, 10}, strProgram},
    };
    for (const auto& c : cases) {
        CViewGeometry g;
        g.nFirstCol = c.firstCol;
        EXPECT_EQ(EventTipAt(doc, g, c.point), c.tip) << c.what;
    }
}

TEST(EventInfo, TheEventDialogsTextsOneALine) {
    struct {
        const char16_t* token;
        // Parts that don't apply are left out: no value line for a token without a value, no
        // description for a number without an entry, and no lines at all for a note. Speech takes
        // the value's name if there is one, as for 32, else the value as written, as for 100 or x.
        std::vector<const char16_t*> lines;
        const char16_t* spoken;
    } cases[] = {
        {u"[%3:32]",
         {u"[%3:32]", u"Prog / Program", u"Kernel 3", u"イベントの値: 32 (Acoustic Bass)",
          u"説明: 楽器の選択"},
         u"[%3:32] Program Acoustic Bass"},
        {u"[$7:100]",
         {u"[$7:100]", u"Vol(M) / Volume MSB", u"Control 7", u"イベントの値: 100",
          u"説明: ボリューム（上位ビット）"},
         u"[$7:100] Volume MSB 100"},
        {u"[#0]",
         {u"[#0]", u"GMSysOn / GM System On", u"System 0", u"説明: GM音源の初期化"},
         u"[#0] GM System On"},
        {u"[%8]",
         {u"[%8]", u"Page=> / PageBegin", u"Kernel 8", u"説明: ページの開始"},
         u"[%8] PageBegin"},
        // A number without an entry is named as its box names it.
        {u"[%0:x]", {u"[%0:x]", u"Ker0", u"Kernel 0", u"イベントの値: x"}, u"[%0:x] Ker0 x"},
        {u"[%100]", {u"[%100]", u"Ker100", u"Kernel 100"}, u"[%100] Ker100"},
        {u"[]", {u"[]", u"Null 0"}, u"[]"},
        {u"q", {}, u"q"},
    };
    for (const auto& c : cases) {
        const CZelObj obj = MakeZelObj(U(c.token));
        QStringList lines;
        for (const char16_t* line : c.lines)
            lines << U(line);
        EXPECT_EQ(EventInfoLines(obj), lines) << U(c.token).toStdString();
        // The one-line form must be the same lines joined by two spaces, so a note gives an empty
        // text.
        EXPECT_EQ(EventInfoLine(obj), lines.join(QStringLiteral("  "))) << U(c.token).toStdString();
        EXPECT_EQ(SpokenToken(obj), U(c.spoken)) << U(c.token).toStdString();
    }
}

} // namespace
