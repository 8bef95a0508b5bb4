// Pictures of the view, checked pixel by pixel at the coordinates of the grid: note and
// event boxes, text colours, the caret and band, the label column, scrolling.
#include "platform/qt/draw/PainterDC.h"
#include "tests/view/PixelSupport.h"
#include "view/ZelImageView.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(153, 153, 153);
constexpr COLORREF kEventFill = RGB(204, 204, 255);
constexpr COLORREF kKernel = RGB(0, 102, 0);
constexpr COLORREF kControl = RGB(0, 0, 102);
constexpr COLORREF kSystem = RGB(204, 0, 0);
constexpr int kEmptyTrack = 10; // where the tests park the cursor, away from what they check

COLORREF Inverted(COLORREF c) {
    return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

TEST(PaintPixels, FirstNoteOfTrackOneIsBoxedAtX32To41AndY24To43) {
    CZelEditDoc doc;
    MakeSong(doc, {"", "-"}, kEmptyTrack);
    // A window colour and a surface background that differ show the box the note fills.
    const COLORREF crWindow = RGB(10, 20, 30);
    const COLORREF crSurface = RGB(255, 255, 0);
    CZelImageView view(&doc, QSize(200, 100));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(ToQColor(crWindow));
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        dc.SetBkColor(crSurface);
        view.OnDraw(&dc);
    }
    int nFill = 0;
    int nInk = 0;
    for (int y = 24; y <= 43; ++y) {
        for (int x = 32; x <= 41; ++x) {
            const COLORREF c = PixelAt(image, x, y);
            EXPECT_TRUE(c == crSurface || c == kBlack) << x << "," << y;
            (c == crSurface ? nFill : nInk) += 1;
        }
    }
    EXPECT_GT(nFill, 150);
    EXPECT_GT(nInk, 3); // the dash
    for (int y = 23; y <= 44; ++y) {
        EXPECT_EQ(PixelAt(image, 31, y), crWindow) << y;
        EXPECT_EQ(PixelAt(image, 42, y), crWindow) << y;
    }
    for (int x = 31; x <= 42; ++x) {
        EXPECT_EQ(PixelAt(image, x, 44), crWindow) << x; // the 4 pixels below stay
        EXPECT_EQ(PixelAt(image, x, 47), crWindow) << x;
    }
}

TEST(PaintPixels, CaretAndBandInvertTheCursorRow) {
    struct {
        int cursorCol, anchor;
        int left, right; // inverted x range, inclusive
    } cases[] = {
        {0, 0, 32, 32},  // the caret before the first note
        {1, 3, 42, 61},  // the band from the cursor's column up to the anchor's
        {3, 1, 42, 61},  // and the other way round
        {4, 4, 72, 72},  // the caret at the end of the track, after its last token
        {2, 9, 52, 121}, // an anchor beyond the end of the track
    };
    CZelEditDoc plain;
    MakeSong(plain, {"", "cdef"}, kEmptyTrack);
    const QImage without = RenderView(plain);
    for (const auto& c : cases) {
        CZelEditDoc doc;
        MakeSong(doc, {"", "cdef"}, 1);
        doc.m_Code.PositionAt(c.cursorCol);
        doc.m_nAnchorCol = c.anchor;
        const QImage with = RenderView(doc);
        for (int y = 23; y <= 48; ++y) {
            for (int x = c.left - 1; x <= c.right + 1; ++x) {
                const bool inside = y >= 24 && y <= 47 && x >= c.left && x <= c.right;
                const COLORREF expected =
                    inside ? Inverted(PixelAt(without, x, y)) : PixelAt(without, x, y);
                ASSERT_EQ(PixelAt(with, x, y), expected)
                    << x << "," << y << " cursor " << c.cursorCol << " anchor " << c.anchor;
            }
        }
    }
    // Below the note box the caret is white inverted.
    CZelEditDoc doc;
    MakeSong(doc, {"", "cdef"}, 1);
    EXPECT_EQ(PixelAt(RenderView(doc), 32, 46), kBlack);
}

TEST(PaintPixels, GreyLabelColumn31PixelsWideWithWhiteLabels) {
    CZelEditDoc doc;
    MakeSong(doc, {"a", "", "b"}, kEmptyTrack);
    const QImage image = RenderView(doc);
    for (int t = 0; t < 19; ++t) {
        int nGrey = 0;
        int nWhite = 0;
        for (int y = 24 * t; y < 24 * t + 24; ++y) {
            for (int x = 0; x <= 30; ++x) {
                const COLORREF c = PixelAt(image, x, y);
                ASSERT_TRUE(c == kGrey || c == kWhite) << x << "," << y;
                (c == kGrey ? nGrey : nWhite) += 1;
            }
            EXPECT_EQ(PixelAt(image, 30, y), kGrey) << y; // the labels stay inside
            EXPECT_EQ(PixelAt(image, 31, y), kWhite) << y;
        }
        EXPECT_GT(nWhite, 40) << "label of track " << t;
        EXPECT_GT(nGrey, 400) << "track " << t;
    }
    // The labels differ; the column ends after 19 rows.
    EXPECT_NE(Crop(image, CRect(0, 24, 31, 48)), Crop(image, CRect(0, 48, 31, 72)));
    EXPECT_TRUE(AllPixels(image, CRect(0, 456, 31, 480), kWhite));
    // An empty track leaves its row white.
    EXPECT_TRUE(AllPixels(image, CRect(31, 24, 400, 48), kWhite));
}

TEST(PaintPixels, EventBoxesAreFilledAndWrittenInTheColourOfTheirKind) {
    CZelEditDoc doc;
    MakeSong(doc, {"[%8][$7:100][#0][%7:日本]"}, kEmptyTrack);
    const QImage image = RenderView(doc);
    struct {
        int left;
        COLORREF text;
        bool secondLine;
    } boxes[] = {
        {32, kKernel, false}, {82, kControl, true}, {132, kSystem, false}, {182, kKernel, true}};
    for (const auto& b : boxes) {
        const CRect box(b.left, 0, b.left + 50, 24);
        int nText = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const COLORREF c = PixelAt(image, x, y);
                ASSERT_TRUE(c == kEventFill || c == b.text) << x << "," << y;
                nText += c == b.text;
            }
        }
        EXPECT_GT(nText, 10) << b.left;
        EXPECT_EQ(AnyPixel(image, CRect(b.left, 12, b.left + 50, 24), b.text), b.secondLine)
            << b.left;
    }
    EXPECT_EQ(PixelAt(image, 232, 5), kWhite);
}

// A value of ten million characters paints its box as the value's first characters do:
// what lies beyond the box is never laid out.
TEST(PaintPixels, AHugeValueShowsWhatItsFirstCharactersShow) {
    const QByteArray start = "Lyrics: 日本語 1234567890 abcdefghijklmnopqrstuvwxyz";
    const QByteArray huge = "[%1:" + start + QByteArray(10'000'000, 'x') + "][$7:" + start + "\n" +
                            QByteArray(5'000'000, 'y') + "]";
    const QByteArray shortened = "[%1:" + start + "x][$7:" + start + "]";
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        CZelEditDoc doc;
        MakeSong(doc, {"", (i == 0 ? huge : shortened).constData()}, kEmptyTrack);
        images[i] = RenderView(doc);
    }
    EXPECT_TRUE(AnyPixel(images[0], CRect(32, 24, 82, 36), kKernel));
    EXPECT_TRUE(AnyPixel(images[0], CRect(82, 36, 132, 48), kControl));
    EXPECT_EQ(Crop(images[0], CRect(0, 0, 400, 72)), Crop(images[1], CRect(0, 0, 400, 72)));
}

TEST(PaintPixels, NullEventIsAnEmptyFilledBoxOfAWholeRow) {
    CZelEditDoc doc;
    // A Null stands in a song opposite an event of another track that is not Null (track 3,
    // away from the rows checked).
    MakeSong(doc, {"", "[]", "", "[%1]"}, kEmptyTrack);
    const QImage image = RenderView(doc);
    EXPECT_TRUE(AllPixels(image, CRect(32, 24, 82, 48), kEventFill));
    EXPECT_TRUE(AllPixels(image, CRect(82, 24, 83, 48), kWhite));
    EXPECT_TRUE(AllPixels(image, CRect(31, 24, 32, 48), kWhite));
    EXPECT_TRUE(AllPixels(image, CRect(32, 23, 82, 24), kWhite));
    EXPECT_TRUE(AllPixels(image, CRect(32, 48, 82, 49), kWhite));
}

TEST(PaintPixels, NeighbouringEventsMakeOneBoxEachTextAtItsOwnEdge) {
    CZelEditDoc doc;
    MakeSong(doc, {"", "[%8][%9]"}, kEmptyTrack);
    const QImage image = RenderView(doc);
    // "Page=>" and "<=Page" have empty second lines: one unbroken strip of fill.
    EXPECT_TRUE(AllPixels(image, CRect(32, 36, 132, 48), kEventFill));
    EXPECT_TRUE(AllPixels(image, CRect(132, 24, 133, 48), kWhite));
    EXPECT_TRUE(AnyPixel(image, CRect(32, 24, 38, 36), kKernel));
    EXPECT_TRUE(AnyPixel(image, CRect(82, 24, 88, 36), kKernel));
    EXPECT_FALSE(AnyPixel(image, CRect(70, 24, 82, 36), kKernel)); // "Page=>" ends before
}

TEST(PaintPixels, ScrolledFourColumnsTheLabelColumnLeavesTheWindow) {
    CZelEditDoc doc;
    MakeSong(doc, {"", "abcdefgh"}, kEmptyTrack);
    const QImage home = RenderView(doc);
    const QImage scrolled = RenderView(doc, {400, 480, 4, 0});
    EXPECT_FALSE(AnyPixel(scrolled, CRect(0, 0, 400, 480), kGrey));
    // Column 4 is where column 0 was, and columns 1 to 3 in the strip before it.
    EXPECT_EQ(Crop(scrolled, CRect(32, 24, 42, 44)), Crop(home, CRect(72, 24, 82, 44)));
    // Column 0 shows its last two pixels.
    EXPECT_EQ(Crop(scrolled, CRect(0, 24, 32, 44)), Crop(home, CRect(40, 24, 72, 44)));
}

TEST(PaintPixels, ScrolledThreeTracksN03IsDrawnAtTheTop) {
    CZelEditDoc doc;
    MakeSong(doc, {"a", "b", "c", "d"}, kEmptyTrack);
    const QImage home = RenderView(doc);
    const QImage scrolled = RenderView(doc, {400, 480, 0, 3});
    EXPECT_EQ(Crop(scrolled, CRect(0, 0, 42, 24)), Crop(home, CRect(0, 72, 42, 96)));
    EXPECT_EQ(PixelAt(scrolled, 30, 383), kGrey);
    EXPECT_EQ(PixelAt(scrolled, 30, 384), kWhite); // the column ends with R03's row
}

TEST(PaintPixels, EventBeginningLeftOfTheWindowShowsItsVisiblePart) {
    CZelEditDoc doc;
    MakeSong(doc, {"", "[%8]a"}, kEmptyTrack);
    const QImage image = RenderView(doc, {400, 480, 7, 0}); // the event spans x -38 to 11
    EXPECT_TRUE(AllPixels(image, CRect(0, 36, 12, 48), kEventFill));
    EXPECT_TRUE(AnyPixel(image, CRect(12, 24, 22, 44), kBlack)); // the note after it
    EXPECT_TRUE(AllPixels(image, CRect(12, 44, 22, 48), kWhite));
}

} // namespace
