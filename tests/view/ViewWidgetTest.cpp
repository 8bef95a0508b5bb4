// The view's window: joining its document, painting what the image view paints, keeping its
// scroll bars' records; the draw surface's primitives and faces behind it.
#include "platform/qt/draw/FontMatch.h"
#include "platform/qt/draw/PainterDC.h"
#include "platform/qt/draw/ScrollBar.h"
#include "tests/view/PixelSupport.h"
#include "view/ZelImageView.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A view whose client area is nWidth x nHeight.
void SizeClient(CZelEditView& view, int nWidth, int nHeight) {
    // The bars lie outside the client area, so their thickness is added to the wanted size.
    // Without it a 400x300 request would leave a smaller client, and the column and row counts the
    // tests expect would be off.
    view.resize(nWidth + view.VerticalBar()->sizeHint().width(),
                nHeight + view.HorizontalBar()->sizeHint().height());
}

QImage Grab(CZelEditView& view) {
    // The rectangle leaves the bars out of the picture. Grabbing also runs the view's painting,
    // which is what writes the bars' records, so tests grab first and read the bars afterwards.
    // The conversion matters because images of different formats do not compare equal.
    const CRect rc = view.GetClientRect();
    return view.grab(QRect(0, 0, rc.Width(), rc.Height()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(ViewWidget, JoinsItsDocumentAndLeavesIt) {
    auto pDoc = std::make_unique<CZelEditDoc>();
    {
        CZelEditView view(pDoc.get());
        EXPECT_EQ(view.GetDocument(), pDoc.get());
        ASSERT_EQ(pDoc->GetViews().size(), 1U);
        EXPECT_EQ(pDoc->GetViews().front(), static_cast<CViewBase*>(&view));
    }
    // The view left in its destructor at the end of the block, while the document was still alive.
    EXPECT_TRUE(pDoc->GetViews().empty());

    // A view that outlives its document paints the window background only.
    CZelEditView view(pDoc.get());
    SizeClient(view, 100, 50);
    // The opposite order: the document goes first, so the view has to drop its pointer by itself,
    // and its own destructor later runs with no document to leave.
    pDoc.reset();
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_TRUE(AllPixels(Grab(view), CRect(0, 0, 100, 50), RGB(255, 255, 255)));
}

TEST(ViewWidget, PaintsTheImageViewsPictureAndSetsTheBars) {
    CZelEditDoc doc;
    MakeSong(doc, {"[%8]ab", "cdef[$7:1]"}, 1);
    doc.m_nAnchorCol = 3;
    CZelEditView view(&doc);
    SizeClient(view, 400, 300);
    EXPECT_EQ(view.GetClientRect(), CRect(0, 0, 400, 300));

    // The reference picture: the same document at the same client size, drawn without a window.
    CZelImageView image(&doc, QSize(400, 300));
    EXPECT_EQ(Grab(view), image.Render());
    // 400 pixels are 40 columns, wider than any track: 0..70, page 40. 12 of 19 rows fit.
    EXPECT_EQ(GetScrollInfo(*view.HorizontalBar()), (SCROLLINFO{SIF_ALL, 0, 70, 40, 0, 0}));
    // The Qt bar's maximum is the last position the thumb can reach, not the record's: 70 - 40 + 1
    // = 31. For the vertical bar 19 - 12 = 7 rows remain, and a page of 1 takes nothing off: 7 - 1
    // + 1 = 7.
    EXPECT_EQ(view.HorizontalBar()->maximum(), 31);
    EXPECT_EQ(GetScrollInfo(*view.VerticalBar()), (SCROLLINFO{SIF_ALL, 0, 7, 1, 0, 0}));

    // Scroll positions beyond the thumb's reach are painted as they are; the bar shows less.
    view.Core().ScrollState().ScrollTo(SB_HORZ, 50);
    view.Core().ScrollState().ScrollTo(SB_VERT, 2);
    image.ScrollState().ScrollTo(SB_HORZ, 50);
    image.ScrollState().ScrollTo(SB_VERT, 2);
    EXPECT_EQ(Grab(view), image.Render());
    // Painting hands 50 to the bar, which holds it at 31. The view's own position must still be 50
    // afterwards; reading the bar back during a paint would pull the picture 19 columns to the
    // left.
    EXPECT_EQ(view.HorizontalBar()->value(), 31);
    EXPECT_EQ(view.VerticalBar()->value(), 2);
    EXPECT_EQ(view.Core().ScrollState().FirstCol(), 50);
    EXPECT_EQ(image.ScrollRecord(SB_HORZ).nPos, 31);
}

TEST(ScrollBarRecord, MapsTheRecordOntoTheBarQuietly) {
    QScrollBar bar(Qt::Horizontal);
    int nSignals = 0;
    // Both signals are counted over all three calls below. A record written by the program must
    // not reach listeners as if the user had moved the bar.
    QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ++nSignals; });
    QObject::connect(&bar, &QScrollBar::rangeChanged, [&] { ++nSignals; });
    SetScrollInfo(bar, {SIF_ALL, 0, 70, 40, 50, 0});
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 31);
    EXPECT_EQ(bar.pageStep(), 40);
    EXPECT_EQ(bar.value(), 31);
    EXPECT_EQ(GetScrollInfo(bar), (SCROLLINFO{SIF_ALL, 0, 70, 40, 31, 31}));
    // The mask names the position alone, so the zeros given for range and page are ignored and 0
    // to 70 with page 40 stays.
    SetScrollInfo(bar, {SIF_POS, 0, 0, 0, 5, 0});
    EXPECT_EQ(GetScrollInfo(bar), (SCROLLINFO{SIF_ALL, 0, 70, 40, 5, 5}));
    // Here the position is left out of the mask: the 0 in its field is ignored and 5 stays, as it
    // fits the new range.
    SetScrollInfo(bar, {SIF_RANGE | SIF_PAGE, 0, 19, 0, 0, 0});
    EXPECT_EQ(GetScrollInfo(bar), (SCROLLINFO{SIF_ALL, 0, 19, 0, 5, 5}));
    EXPECT_EQ(nSignals, 0);
}

// A bar that counts its paints.
class CCountingBar : public CScrollBar {
public:
    using CScrollBar::CScrollBar;
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        // Counted on the way to the real painting, so the bar still draws itself and can be
        // compared as a picture.
        ++m_nPaints;
        CScrollBar::paintEvent(pEvent);
    }
};

TEST(ScrollBarRecord, RepaintsOnlyWhenTheBarShowsSomethingElse) {
    // A long song's bar: a range of a million, the thumb at the end, as typing there leaves
    // it, or in the middle.
    const SCROLLINFO end{SIF_ALL, 0, 1'000'000, 1'000, 999'001, 0};
    // With a page of 1,000 the last position is 1,000,000 - 1,000 + 1 = 999,001. On a bar 600
    // pixels wide one pixel stands for more than 1,600 positions, so a step of one from the middle
    // changes nothing visible.
    const SCROLLINFO middle{SIF_ALL, 0, 1'000'000, 1'000, 500'000, 0};
    struct Case {
        const char* what;
        SCROLLINFO start;
        SCROLLINFO record;
        bool bRepaints;
    };
    // Moving from 999,001 to 998,990 is also far less than a pixel, yet a repaint is expected:
    // standing at the end counts as a shown state of its own. A range of 0 to 999 with a page of
    // 1,000 leaves one position, 999 - 1,000 + 1 = 0.
    const Case cases[] = {
        {"the range grows by one, the thumb stays at the end",
         end,
         {SIF_RANGE | SIF_POS, 0, 1'000'001, 0, 999'002, 0},
         false},
        {"the range shrinks by one", end, {SIF_RANGE | SIF_POS, 0, 999'999, 0, 999'000, 0}, false},
        {"the position moves by less than a pixel", middle, {SIF_POS, 0, 0, 0, 500'001, 0}, false},
        {"the same record again", end, end, false},
        {"the thumb leaves the end", end, {SIF_POS, 0, 0, 0, 998'990, 0}, true},
        {"the thumb moves to the start", end, {SIF_POS, 0, 0, 0, 0, 0}, true},
        {"the range shrinks to a page", end, {SIF_RANGE, 0, 999, 0, 0, 0}, true},
        {"the page grows", middle, {SIF_PAGE, 0, 0, 100'000, 0, 0}, true},
    };
    for (const Case& c : cases) {
        CCountingBar bar(Qt::Horizontal);
        bar.resize(600, bar.sizeHint().height());
        SetScrollInfo(bar, c.start);
        bar.show();
        // The paints caused by showing the bar must be over before counting starts.
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage before = bar.grab().toImage();
        // Reset after the grab above, because grabbing paints the bar too. For the same reason the
        // count is checked before the second grab below.
        bar.m_nPaints = 0;
        SetScrollInfo(bar, c.record);
        QApplication::processEvents();
        EXPECT_EQ(bar.m_nPaints > 0, c.bRepaints) << c.what;
        // A bar left alone shows what a fresh paint of it shows.
        if (!c.bRepaints) {
            EXPECT_EQ(bar.grab().toImage(), before) << c.what;
        }
    }
}

// Draws with a fresh surface on a white 100x50 image.
template <typename F> QImage DrawOn(F draw) {
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC dc(painter);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 12;
    // Smoothed glyph edges would blend ink and background, and the tests look for exact colours.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFaceName(lf, u"MS ゴシック");
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    draw(dc);
    // Painting has to end before the image is handed back, since the painter itself lives until
    // the function is left.
    painter.end();
    return image;
}

TEST(PainterDC, DrawTextSplitsLinesClipsAndLeavesOutAPartLine) {
    constexpr COLORREF kInk = RGB(0, 0, 0);
    const QString text = QStringLiteral("WWWWWWWWWWWW\r\nWW\nWW");
    struct {
        unsigned format;
        CRect rect;
        bool line2, line3, beyondRight;
    } cases[] = {
        {DT_EDITCONTROL, CRect(0, 0, 30, 30), true, false, false}, // line 3 would be cut
        {0, CRect(0, 0, 30, 30), true, true, false},               // cut at y 30
        {DT_NOCLIP, CRect(0, 0, 30, 30), true, true, true},
        {DT_SINGLELINE, CRect(0, 0, 100, 30), false, false, true},
    };
    for (const auto& c : cases) {
        const QImage image = DrawOn([&](CDC& dc) {
            dc.SetBkMode(TRANSPARENT);
            dc.DrawText(text, c.rect, c.format);
        });
        EXPECT_TRUE(AnyPixel(image, CRect(0, 0, 12, 12), kInk)) << c.format;
        EXPECT_EQ(AnyPixel(image, CRect(0, 12, 12, 24), kInk), c.line2) << c.format;
        EXPECT_EQ(AnyPixel(image, CRect(0, 24, 12, 36), kInk), c.line3) << c.format;
        EXPECT_EQ(AnyPixel(image, CRect(30, 0, 100, 12), kInk), c.beyondRight) << c.format;
        EXPECT_FALSE(AnyPixel(image, CRect(0, 30, 100, 50), kInk) && !(c.format & DT_NOCLIP))
            << c.format;
    }
}

TEST(PainterDC, TextOfSeveralLinesOutlastsTheLayoutsBeingForgotten) {
    // A face no other test draws with, so that its laid-out lines are counted from none: the
    // face keeps 4,096 and forgets them all at the next new one, here the second line.
    LOGFONT lf;
    lf.lfHeight = 13;
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFaceName(lf, u"MS ゴシック");
    CFont font;
    font.CreateFontIndirect(&lf);
    const auto draw = [&](const std::function<void(CDC&)>& what) {
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(painter);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        what(dc);
        painter.end();
        return image;
    };
    // Each number is a new string, so 4,095 layouts are kept after the loop. AB is the 4,096th,
    // and CD then empties the store while the two-line text is still being drawn.
    draw([](CDC& dc) {
        for (int i = 0; i < 4095; ++i)
            dc.TextOut(0, 0, QString::number(i));
    });
    const QImage twoLines = draw(
        [](CDC& dc) { dc.DrawText(QStringLiteral("AB\r\nCD"), CRect(0, 0, 100, 40), DT_NOCLIP); });
    // The expected picture, one line per call; the second starts at y 13, the font's height.
    const QImage lineByLine = draw([](CDC& dc) {
        dc.TextOut(0, 0, QStringLiteral("AB"));
        dc.TextOut(0, 13, QStringLiteral("CD"));
    });
    EXPECT_EQ(twoLines, lineByLine);
}

TEST(PainterDC, OpaqueTextFillsItsCellsAndInvertingTwiceRestores) {
    const QImage image = DrawOn([](CDC& dc) {
        dc.SetBkColor(RGB(153, 153, 153));
        dc.SetTextColor(RGB(255, 0, 0));
        dc.TextOut(10, 10, QStringLiteral("ab"));
        // Columns 50 to 54 are inverted by the first and third call, 55 to 59 by the first and
        // second, so both return to white. Columns 60 to 69 are inverted once and end up black.
        dc.InvertRect(CRect(50, 0, 60, 50));
        dc.InvertRect(CRect(55, 0, 70, 50));
        dc.InvertRect(CRect(50, 0, 55, 50));
    });
    // Two 6-pixel cells, 12 high, grey under red.
    EXPECT_TRUE(AnyPixel(image, CRect(10, 10, 22, 22), RGB(255, 0, 0)));
    // No white may be left between the glyphs, as the background colour fills the cells. The three
    // pixels checked next lie just outside them: the right edge is 10 + 2 * 6 = 22, the bottom 10
    // + 12 = 22.
    EXPECT_FALSE(AnyPixel(image, CRect(10, 10, 22, 22), RGB(255, 255, 255)));
    EXPECT_EQ(PixelAt(image, 9, 10), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 22, 10), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 10, 22), RGB(255, 255, 255));
    EXPECT_TRUE(AllPixels(image, CRect(50, 0, 60, 50), RGB(255, 255, 255)));
    EXPECT_TRUE(AllPixels(image, CRect(60, 0, 70, 50), RGB(0, 0, 0)));
}

TEST(FontMatch, GothicFallsBackToAFixedPitchJapaneseFaceThatFitsTheCell) {
    for (int nHeight : {12, 20}) {
        LOGFONT lf;
        lf.lfHeight = nHeight;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        SetFaceName(lf, u"MS ゴシック");
        const CMatchedFont& m = MatchFont(lf);
        EXPECT_EQ(m.nCellHeight, nHeight);
        const QFontMetrics fm(m.font);
        const QRect ink = fm.tightBoundingRect(QStringLiteral("ABCXgjpqy[]|()音楽"));
        // The ink is measured from the baseline, upward negative, so adding the ascent gives its
        // row in the cell. The sample mixes tall brackets, descenders and Japanese characters to
        // reach both edges.
        EXPECT_GE(m.nAscent + ink.top(), 0) << nHeight;
        EXPECT_LT(m.nAscent + ink.bottom(), nHeight) << nHeight;
        // A wide and a narrow letter advance equally only in a fixed-pitch face; the grid's
        // columns depend on that.
        EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("M")),
                  fm.horizontalAdvance(QStringLiteral("i")));
        // The family's name can be foretold only where the requested face is absent and this
        // fallback is installed. Elsewhere the checks above still hold the match to its cell.
        if (!QFontDatabase::hasFamily(QStringLiteral("MS ゴシック")) &&
            QFontDatabase::hasFamily(QStringLiteral("IPAGothic"))) {
            EXPECT_EQ(m.strFamily, QStringLiteral("IPAGothic"));
            EXPECT_EQ(m.nAveCharWidth, nHeight / 2); // the note cells' 10 pixels at 20
        }
    }
}

} // namespace
