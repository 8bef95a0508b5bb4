// The song's printed pages: pagination for a device, the header line, the strips.
#include "view/ZelPrintView.h"

#include "document/ZelEditDoc.h"
#include "platform/StringTable.h"
#include "platform/qt/draw/FontMatch.h"
#include "platform/qt/draw/PainterDC.h"
#include "resources/ResourceIds.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// The header, in view pixels: the title line, a rule under it, and on the first page a line
// of song information.
constexpr int kTitleHeight = 16;
constexpr int kInfoHeight = 12;
constexpr int kRuleY = 20;
// The information line starts 4 pixels below the top of the rule.
constexpr int kInfoY = 24;
constexpr int kHeaderHeight = 30;
// 24 + 12 + 10 = 46. DrawPage gives the information text a box 16 high, from 24 to 40, so 6 pixels
// stay free below it.
constexpr int kFirstHeaderHeight = kInfoY + kInfoHeight + 10;

// One view pixel is 1/96 inch on paper, as on a common screen.
constexpr double kViewDpi = 96.0;

} // namespace

CZelPrintView::CZelPrintView(CZelEditDoc* pDoc, const QString& strFileTitle)
    : m_pDoc(pDoc), m_strFileTitle(strFileTitle) {}

CRect CZelPrintView::GetViewClientRect() const {
    return CRect(0, 0, m_page.nWidth, m_page.nHeight);
}

// Scale and page size must be set before the layout is made from them. At 600 dpi the scale is
// 6.25, so 4800 device pixels make a page 768 wide; fractions are cut off, so the page never
// exceeds the device. Without a document the previous layout stays.
int CZelPrintView::Paginate(const QPaintDevice& device) {
    m_dScaleX = std::max(device.logicalDpiX(), 1) / kViewDpi;
    m_dScaleY = std::max(device.logicalDpiY(), 1) / kViewDpi;
    m_page.nWidth = static_cast<int>(device.width() / m_dScaleX);
    m_page.nHeight = static_cast<int>(device.height() / m_dScaleY);
    m_page.nHeaderHeight = kHeaderHeight;
    m_page.nFirstHeaderHeight = kFirstHeaderHeight;
    if (m_pDoc)
        m_layout = CPrintLayout::Make(m_pDoc->m_Code, Geometry(), m_page);
    return m_layout.PageCount();
}

QString CZelPrintView::HeaderTitle() const {
    const QString strTitle = m_pDoc ? m_pDoc->m_Header.m_strTitle.trimmed() : QString();
    // A title of nothing but spaces counts as missing, because it is trimmed first.
    return strTitle.isEmpty() ? m_strFileTitle : strTitle;
}

QString CZelPrintView::HeaderInfo() const {
    if (m_pDoc == nullptr)
        return QString();
    const CZelHeader& header = m_pDoc->m_Header;
    // The arg call with several strings fills all places in one pass, so a "%1" inside the
    // builder's name is not replaced in turn. The number is made a string to fit that call.
    return LoadString(IDS_PRINT_SONG_INFO)
        .arg(header.m_strBuilder, header.m_strDevice, QString::number(header.m_nTimeBase));
}

void CZelPrintView::DrawPage(QPainter& painter, int nPage) {
    if (m_pDoc == nullptr || nPage < 0 || nPage >= PageCount())
        return;
    // Print draws all its pages with one painter; without save and restore the scale would
    // multiply from page to page.
    painter.save();
    painter.scale(m_dScaleX, m_dScaleY);
    const QRect rcPage(0, 0, m_page.nWidth, m_page.nHeight);
    painter.setClipRect(rcPage);

    // The header in the window's note face.
    LOGFONT lf = m_lfNote;
    lf.lfHeight = kTitleHeight;
    painter.setPen(Qt::black);
    painter.setFont(MatchFont(lf).font);
    const QRect rcTitle(0, 0, m_page.nWidth, kRuleY);
    const QString strNumber = LoadString(IDS_PRINT_PAGE_NUMBER)
                                  .arg(QString::number(nPage + 1), QString::number(PageCount()));
    const int nNumberWidth = painter.fontMetrics().horizontalAdvance(strNumber);
    // The number is measured first and the title gives way to it: on a page 768 wide with a number
    // 48 wide, the title is cut to 700, leaving a gap of 20.
    painter.drawText(rcTitle.adjusted(0, 0, -nNumberWidth - 20, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(HeaderTitle(), Qt::ElideRight,
                                                      rcTitle.width() - nNumberWidth - 20));
    painter.drawText(rcTitle, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, strNumber);
    painter.fillRect(QRect(0, kRuleY, m_page.nWidth, 1), Qt::black);
    if (nPage == 0) {
        lf.lfHeight = kInfoHeight;
        painter.setFont(MatchFont(lf).font);
        painter.drawText(QRect(0, kInfoY, m_page.nWidth, kInfoHeight + 4),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, HeaderInfo());
    }

    // The strips, through the window's painting.
    CPainterDC dc(painter);
    for (const CPrintStrip& strip : m_layout.Strips(nPage))
        DrawPrintStrip(&dc, strip);
    painter.restore();
}

bool CZelPrintView::Print(QPagedPaintDevice& device, int nFirst, int nLast,
                          const std::function<bool(int, int)>& progress) {
    // This replaces the layout, so a view also used for another device must be paginated again for
    // that one before DrawPage.
    const int nPages = Paginate(device);
    const int nFrom = nFirst > 0 ? std::min(nFirst, nPages) : 1;
    // The last page is never before the first: of 5 pages, a request for 4 to 2 prints page 4
    // alone.
    const int nTo = nLast > 0 ? std::clamp(nLast, nFrom, nPages) : nPages;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool bDone = true;
    for (int n = nFrom; n <= nTo; ++n) {
        // For pages 3 to 5 progress hears 0, 1 and 2 of 3 here, and 3 of 3 after the loop, where
        // its answer no longer counts.
        if (progress && !progress(n - nFrom, nTo - nFrom + 1)) {
            bDone = false;
            break;
        }
        // Opening the painter has already started the first page, so only later ones need newPage.
        if (n > nFrom && !device.newPage()) {
            bDone = false;
            break;
        }
        DrawPage(painter, n - 1);
    }
    if (progress && bDone)
        progress(nTo - nFrom + 1, nTo - nFrom + 1);
    // end() stands first so that it also runs for a stopped job.
    return painter.end() && bDone;
}
