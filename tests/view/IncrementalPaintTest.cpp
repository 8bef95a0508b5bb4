// The window repaints what an edit changed and nothing more: after seeded random sessions of
// edits (typed notes, events, deletes, cuts and pastes, undo and redo, moves of the cursor and
// the selection, clicks) the picture made by repainting only the parts the window asked for
// onto the picture before is, byte for byte, the picture of a whole paint. And a key that
// changes one row repaints that row alone.
#include "align/Align.h"
#include "document/EventEdits.h"
#include "document/ZelEditDoc.h"
#include "model/NoteAlphabet.h"
#include "platform/Clipboard.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A song window that keeps the parts its real repaints (not the pictures taken here) covered.
class CRegionView : public CZelEditView {
public:
    using CZelEditView::CZelEditView;
    QRegion TakeRepainted() { return std::exchange(m_repainted, QRegion()); }
    // The picture of the client area as a paint of region alone puts it onto image.
    void PaintOnto(QImage& image, const QRegion& region) {
        m_bTaking = true;
        // render puts the region's bounding box at the offset given.
        render(&image, region.boundingRect().topLeft(), region, RenderFlags());
        m_bTaking = false;
    }
    QImage WholePicture() {
        const CRect rc = GetClientRect();
        QImage image(rc.Width(), rc.Height(), QImage::Format_RGB32);
        image.fill(Qt::magenta); // nothing of it may show through
        PaintOnto(image, QRegion(0, 0, rc.Width(), rc.Height()));
        return image;
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        if (!m_bTaking)
            m_repainted += pEvent->region();
        CZelEditView::paintEvent(pEvent);
    }

private:
    QRegion m_repainted;
    bool m_bTaking = false;
};

// The window of a song in a window of its own, its client area 400 x 300 (12 of the 19 rows),
// shown and painted once.
std::unique_ptr<CRegionView> ShowView(CZelEditDoc& doc) {
    auto pView = std::make_unique<CRegionView>(&doc);
    pView->resize(400 + pView->VerticalBar()->sizeHint().width(),
                  300 + pView->HorizontalBar()->sizeHint().height());
    pView->show();
    pView->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    pView->TakeRepainted();
    return pView;
}

void Key(QWidget& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& strText = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, strText);
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, strText);
    QApplication::sendEvent(&view, &release);
}

void Click(QWidget& view, QPoint pt, QEvent::Type type) {
    QMouseEvent event(type, QPointF(pt), view.mapToGlobal(QPointF(pt)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

QChar RandomNote(std::mt19937& rng) {
    const QString& alphabet = NoteAlphabet();
    return alphabet[static_cast<qsizetype>(rng() % static_cast<unsigned>(alphabet.size()))];
}

// A track line of notes (any of the alphabet) and events of every kind, up to nPieces.
QString RandomLine(std::mt19937& rng, int nPieces) {
    static const QString kEvents[] = {
        u"[]"_s,       u"[%8]"_s,        u"[%9]"_s,           u"[$7:100]"_s,
        u"[#0:a:b]"_s, u"[$1:長い値]"_s, u"[%3:sixty-four]"_s};
    QString line;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(nPieces + 1));
    for (int i = 0; i < n; ++i)
        line += rng() % 4 == 0 ? kEvents[rng() % std::size(kEvents)] : QString(RandomNote(rng));
    return line;
}

// The parts of image a and b that differ, for the message of a failure.
QRect Differing(const QImage& a, const QImage& b) {
    QRect rc;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                rc |= QRect(x, y, 1, 1);
    return rc;
}

// One random input of a session: a key, a click, a command, the event dialog's edits.
void RandomInput(CRegionView& view, CZelEditDoc& doc, std::mt19937& rng) {
    const Qt::KeyboardModifiers shift = rng() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    switch (rng() % 20) {
    case 0:
        Key(view, Qt::Key_Left, shift);
        break;
    case 1:
        Key(view, Qt::Key_Right, shift);
        break;
    case 2:
        Key(view, Qt::Key_Up, shift);
        break;
    case 3:
        Key(view, Qt::Key_Down, shift);
        break;
    case 4:
        Key(view, Qt::Key_Delete);
        break;
    case 5:
        Key(view, Qt::Key_Backspace, Qt::NoModifier, u"\b"_s);
        break;
    case 6:
    case 7:
    case 8: {
        // A letter comes with its key, as a keyboard gives it; other notes as text alone.
        const QChar ch = RandomNote(rng);
        const bool bLetter = ch.unicode() >= u'a' && ch.unicode() <= u'z';
        Key(view,
            bLetter ? static_cast<Qt::Key>(Qt::Key_A + (ch.unicode() - u'a')) : Qt::Key_unknown,
            Qt::NoModifier, QString(ch));
        break;
    }
    case 9:
        InsertEventAtCursor(doc, static_cast<int>(rng() % 4), static_cast<std::int32_t>(rng() % 10),
                            rng() % 2 ? u"x"_s : u"a long text"_s);
        break;
    case 10:
        SetEventAtCursor(doc, static_cast<int>(rng() % 4), static_cast<std::int32_t>(rng() % 3),
                         rng() % 2 ? u"v"_s : QString());
        break;
    case 11:
        view.OnCommand(ID_EDIT_COPY);
        break;
    case 12:
        view.OnCommand(ID_EDIT_CUT);
        break;
    case 13:
        if (rng() % 2)
            AfxGetClipboard().PutText(RandomLine(rng, 8));
        view.OnCommand(ID_EDIT_PASTE);
        break;
    case 14:
    case 15:
        view.OnCommand(ID_EDIT_UNDO);
        break;
    case 16:
        view.OnCommand(ID_EDIT_REDO);
        break;
    case 17:
        Key(view, rng() % 2 ? Qt::Key_Home : Qt::Key_End);
        break;
    case 18: {
        const QPoint pt(static_cast<int>(rng() % 400), static_cast<int>(rng() % 300));
        Click(view, pt, QEvent::MouseButtonPress);
        Click(view, pt + QPoint(static_cast<int>(rng() % 60), 0), QEvent::MouseMove);
        Click(view, pt + QPoint(static_cast<int>(rng() % 60), 0), QEvent::MouseButtonRelease);
        break;
    }
    default:
        view.OnCommand(rng() % 2 ? ID_EDIT_SELECT_ALL : ID_SELECT_PAGE);
        break;
    }
}

TEST(IncrementalPaint, RepaintingWhatTheWindowAskedForGivesTheWholePaint) {
    int nPartial = 0; // repaints of less than the client area
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        CZelEditDoc doc;
        QStringList lines;
        // Short songs fit the window; long ones make it follow the cursor sideways and down.
        const int nTracks = 2 + static_cast<int>(rng() % 18);
        const int nPieces = seed % 3 == 0 ? 80 : 20;
        for (int t = 0; t < nTracks; ++t)
            lines << RandomLine(rng, nPieces);
        FillTracks(doc.m_Code, lines);
        AlignAllTracks(doc.m_Code);
        doc.m_Code.TakeChangedFrom();
        doc.m_Code.PlaceCursor(static_cast<int>(rng() % static_cast<unsigned>(nTracks)), 0);
        doc.m_nAnchorCol = 0;
        const std::unique_ptr<CRegionView> pView = ShowView(doc);
        QImage picture = pView->WholePicture();
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            RandomInput(*pView, doc, rng);
            QApplication::processEvents();
            const QRegion repainted = pView->TakeRepainted();
            if (!repainted.isEmpty() && repainted.boundingRect() != QRect(0, 0, 400, 300))
                ++nPartial;
            pView->PaintOnto(picture, repainted);
            const QImage whole = pView->WholePicture();
            ASSERT_TRUE(picture == whole)
                << "differs in " << Differing(picture, whole).x() << ","
                << Differing(picture, whole).y() << " " << Differing(picture, whole).width() << "x"
                << Differing(picture, whole).height();
        }
    }
    // Most inputs repaint a part: the test holds something.
    EXPECT_GT(nPartial, 400) << nPartial;
}

TEST(IncrementalPaint, AKeyRepaintsTheRowsItChangedAlone) {
    // Rows are 24 pixels high; the client area is 400 x 300.
    struct {
        const char* what;
        int nTrack; // where the cursor stands, at the end of its track
        Qt::Key key;
        QString strText;
        QRect bounds; // what the repaint stays within
    } cases[] = {
        {"a note typed at a track's end", 2, Qt::Key_A, u"a"_s, QRect(0, 48, 400, 24)},
        {"Backspace at a track's end", 2, Qt::Key_Backspace, u"\b"_s, QRect(0, 48, 400, 24)},
        {"the caret a token left", 1, Qt::Key_Left, QString(), QRect(0, 24, 400, 24)},
        // An event typed before a note that other tracks hold too moves theirs as well.
        {"an event inserted", 0, Qt::Key_unknown, QString(), QRect(0, 0, 400, 72)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZelEditDoc doc;
        FillTracks(doc.m_Code, {"ab[%8]cd", "cdef[$7:1]gh", "abcdefghijklmnopqrstuvwxyz"});
        AlignAllTracks(doc.m_Code);
        doc.m_Code.TakeChangedFrom();
        doc.m_Code.PlaceCursor(c.nTrack, c.key == Qt::Key_unknown ? 1 : 10000);
        doc.m_nAnchorCol = doc.m_Code.ColumnOf();
        const std::unique_ptr<CRegionView> pView = ShowView(doc);
        QImage picture = pView->WholePicture();
        if (c.key == Qt::Key_unknown)
            InsertEventAtCursor(doc, 1, 3, QString());
        else
            Key(*pView, c.key, Qt::NoModifier, c.strText);
        QApplication::processEvents();
        const QRegion repainted = pView->TakeRepainted();
        EXPECT_FALSE(repainted.isEmpty());
        EXPECT_TRUE(c.bounds.contains(repainted.boundingRect()))
            << repainted.boundingRect().y() << " " << repainted.boundingRect().height();
        pView->PaintOnto(picture, repainted);
        const QImage whole = pView->WholePicture();
        EXPECT_TRUE(picture == whole);
    }
}

} // namespace
