// The pictures of boxes the draw surface keeps per font: a box put down from its picture has
// the pixels of the box drawn directly, whatever the font, text, device format and scale; a
// picture is made again when anything that decides its pixels changes, and only then.
#include "platform/qt/draw/CellImages.h"
#include "platform/qt/draw/FontMatch.h"
#include "platform/qt/draw/PainterDC.h"
#include "tests/view/PixelSupport.h"
#include "view/ZelImageView.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The surface drawing every box directly, as a surface without pictures does.
class CDirectDC : public CPainterDC {
public:
    using CPainterDC::CPainterDC;

protected:
    int DoFillText(const CRect& rect, COLORREF crFill, const QString& str,
                   unsigned nFormat) override {
        return CDC::DoFillText(rect, crFill, str, nFormat);
    }
};

// Stripes under the boxes, so that a pixel a picture put down where the direct drawing left
// the surface alone (or the other way round) shows.
QImage Striped(QSize size, int nScale, QImage::Format format) {
    QImage image(size * nScale, format);
    image.setDevicePixelRatio(nScale);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / 3 + y / 2) % 2) ? qRgb(40, 200, 90) : qRgb(250, 240, 10));
    return image;
}

LOGFONT Gothic(int nHeight, std::uint8_t nQuality = DRAFT_QUALITY) {
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFaceName(lf, u"MS ゴシック");
    return lf;
}

// Colours no other test draws with, so that the pictures below are made here.
constexpr COLORREF kFill = RGB(204, 204, 254);
constexpr COLORREF kText = RGB(0, 0, 101);

struct Box {
    const char* text;
    unsigned format;
    CRect rect;
    int fontHeight;
    std::uint8_t quality;
    bool picture; // whether the box can be put down from a picture
};

// Draws each box twice (the second time from what the first kept) with dc made on painter.
template <typename DC> int DrawBoxes(QImage& image, const Box& b) {
    QPainter painter(&image);
    DC dc(painter);
    CFont font;
    const LOGFONT lf = Gothic(b.fontHeight, b.quality);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kText);
    int nHeight = 0;
    for (const CPoint at : {CPoint(0, 0), CPoint(27, 31)}) {
        const CRect rect(b.rect.left + at.x, b.rect.top + at.y, b.rect.right + at.x,
                         b.rect.bottom + at.y);
        nHeight = dc.FillText(rect, kFill, QString::fromUtf8(b.text), b.format);
    }
    return nHeight;
}

TEST(CellImages, ABoxFromItsPictureIsTheBoxDrawnDirectly) {
    constexpr unsigned kNote = DT_LEFT | DT_TOP | DT_NOCLIP | DT_SINGLELINE;
    constexpr unsigned kEvent = DT_LEFT | DT_TOP | DT_EDITCONTROL;
    const Box boxes[] = {
        {"a", kNote, CRect(32, 24, 42, 44), 20, DRAFT_QUALITY, true},
        {"W", kNote, CRect(32, 24, 42, 44), 20, DRAFT_QUALITY, true},
        {"/", kNote, CRect(-5, 24, 5, 44), 20, DRAFT_QUALITY, true},  // partly left of the image
        {"-", kNote, CRect(2, 90, 12, 110), 20, DRAFT_QUALITY, true}, // partly below it
        {"q", kNote, CRect(32, 24, 40, 40), 16, DRAFT_QUALITY, true},
        {"g", kNote, CRect(32, 24, 42, 44), 20, ANTIALIASED_QUALITY, true},
        // A full-width character spills out of a note's cell: drawn directly every time.
        {"音", kNote, CRect(32, 24, 42, 44), 20, DRAFT_QUALITY, false},
        {"Prog\r\nElectric Piano2", kEvent, CRect(32, 0, 82, 24), 12, DRAFT_QUALITY, true},
        {"Ker7\r\n日本語の長い値", kEvent, CRect(32, 0, 82, 24), 12, DRAFT_QUALITY, true},
        {"Vol(M)\r\n100", kEvent, CRect(60, 48, 110, 72), 12, ANTIALIASED_QUALITY, true},
        {"Page=>\r\n", kEvent, CRect(-20, 48, 30, 72), 12, DRAFT_QUALITY, true},
    };
    const struct {
        QImage::Format format;
        int scale;
    } devices[] = {{QImage::Format_RGB32, 1},
                   {QImage::Format_ARGB32_Premultiplied, 1},
                   {QImage::Format_ARGB32, 1},
                   {QImage::Format_RGB32, 2}};
    for (const auto& d : devices) {
        for (const Box& b : boxes) {
            QImage direct = Striped(QSize(120, 100), d.scale, d.format);
            QImage fromPicture = direct;
            const int nDirectHeight = DrawBoxes<CDirectDC>(direct, b);
            const std::uint64_t nMade = CCellImages::MadeCount();
            const int nHeight = DrawBoxes<CPainterDC>(fromPicture, b);
            EXPECT_EQ(fromPicture, direct)
                << b.text << " format " << d.format << " scale " << d.scale;
            EXPECT_EQ(nHeight, nDirectHeight) << b.text;
            // One picture for the two boxes, or one note that there is none.
            EXPECT_EQ(CCellImages::MadeCount() - nMade, 1U) << b.text;

            CCellKey key;
            key.strText = QString::fromUtf8(b.text);
            key.nFormat = b.format;
            key.nWidth = b.rect.Width();
            key.nHeight = b.rect.Height();
            key.crFill = kFill;
            key.crText = kText;
            key.nScale = d.scale;
            key.nHints = QPainter(&direct).renderHints().toInt();
            key.format = d.format;
            const CCellImage* pCell = MatchFont(Gothic(b.fontHeight, b.quality)).Cells().Find(key);
            ASSERT_NE(pCell, nullptr) << b.text;
            EXPECT_EQ(!pCell->image.isNull(), b.picture) << b.text;
        }
    }
}

// Paints the view of doc onto image with a surface of type DC, as CZelImageView paints.
template <typename DC> void PaintView(CZelImageView& view, QImage& image) {
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), view.Size()), ToQColor(VIEW_WINDOW_COLOR));
    DC dc(painter);
    view.OnDraw(&dc);
}

TEST(CellImages, AViewFromPicturesIsTheViewDrawnDirectly) {
    CZelEditDoc doc;
    MakeSong(doc, {"[%8][%3:5]abc[%9]", "cdef[]gh-/", "[$7:100]opq[%7:日本語]", "", "WXAB[#0]uv"},
             1);
    doc.m_Code.PositionAt(2);
    doc.m_nAnchorCol = 5; // the band inverts pictures as it inverts boxes drawn directly
    for (const int nNoteHeight : {20, 16, 30}) {
        doc.m_nNoteHeight = nNoteHeight;
        doc.m_nLineHeight = nNoteHeight * 3 / 5;
        for (const int nScale : {1, 2}) {
            for (const int nFirstCol : {0, 3}) {
                CZelImageView view(&doc, QSize(300, 200));
                view.ScrollState().ScrollTo(SB_HORZ, nFirstCol);
                QImage direct(view.Size() * nScale, QImage::Format_RGB32);
                direct.setDevicePixelRatio(nScale);
                QImage fromPictures = direct;
                PaintView<CDirectDC>(view, direct);
                PaintView<CPainterDC>(view, fromPictures);
                PaintView<CPainterDC>(view, fromPictures); // all from pictures now
                EXPECT_EQ(fromPictures, direct)
                    << "height " << nNoteHeight << " scale " << nScale << " col " << nFirstCol;
            }
        }
    }
}

TEST(CellImages, MadeAgainWhenWhatDecidesThePixelsChangesAndOnlyThen) {
    CZelEditDoc doc;
    MakeSong(doc, {"[%8]", "abc"}, 0);
    struct Paint {
        QImage::Format format = QImage::Format_RGB32;
        int scale = 1;
        COLORREF surface = RGB(255, 255, 255); // the surface's background: the notes' fill
        bool antialiasText = true;
        bool picture = false; // paint onto a recording instead of an image
    };
    const struct {
        const char* change;
        std::function<void(CZelEditDoc&, Paint&)> apply;
        bool made; // new pictures
    } cases[] = {
        {"nothing", [](CZelEditDoc&, Paint&) {}, false},
        {"note height", [](CZelEditDoc& d, Paint&) { d.m_nNoteHeight = 26; }, true},
        {"back to it", [](CZelEditDoc& d, Paint&) { d.m_nNoteHeight = 20; }, false},
        {"event height", [](CZelEditDoc& d, Paint&) { d.m_nLineHeight = 14; }, true},
        {"colour under the notes", [](CZelEditDoc&, Paint& p) { p.surface = RGB(1, 2, 3); }, true},
        {"device pixel ratio", [](CZelEditDoc&, Paint& p) { p.scale = 2; }, true},
        {"device format",
         [](CZelEditDoc&, Paint& p) { p.format = QImage::Format_ARGB32_Premultiplied; }, true},
        {"text hints", [](CZelEditDoc&, Paint& p) { p.antialiasText = false; }, true},
        {"a new note height on a recording", // printers and PDF keep their text
         [](CZelEditDoc& d, Paint& p) {
             d.m_nNoteHeight = 27;
             p.picture = true;
         },
         false},
    };
    const auto paint = [&doc](const Paint& p) {
        CZelImageView view(&doc, QSize(200, 60));
        QImage image(view.Size() * p.scale, p.format);
        image.setDevicePixelRatio(p.scale);
        QPicture recording;
        QPainter painter;
        if (p.picture)
            painter.begin(&recording);
        else
            painter.begin(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, p.antialiasText);
        CPainterDC dc(painter);
        dc.SetBkColor(p.surface);
        view.OnDraw(&dc);
    };
    paint(Paint{});
    for (const auto& c : cases) {
        Paint p;
        c.apply(doc, p);
        std::uint64_t nMade = CCellImages::MadeCount();
        paint(p);
        EXPECT_EQ(CCellImages::MadeCount() > nMade, c.made) << c.change;
        nMade = CCellImages::MadeCount();
        paint(p);
        EXPECT_EQ(CCellImages::MadeCount(), nMade) << c.change << ", painted again";
    }
}

TEST(CellImages, TheWindowPaintsFromPictures) {
    CZelEditDoc doc;
    MakeSong(doc, {"", "opqrs"}, 0);
    doc.m_nNoteHeight = 23; // a font no other test uses
    CZelEditView view(&doc);
    view.resize(300 + view.VerticalBar()->sizeHint().width(),
                100 + view.HorizontalBar()->sizeHint().height());
    view.show();
    QApplication::processEvents();
    const std::uint64_t nMade = CCellImages::MadeCount();
    view.repaint();
    EXPECT_EQ(CCellImages::MadeCount() - nMade, 0U); // the first paint when shown made them
    doc.m_nNoteHeight = 22;
    view.repaint();
    EXPECT_EQ(CCellImages::MadeCount() - nMade, 5U);
}

} // namespace
