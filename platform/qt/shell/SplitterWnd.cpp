// The dynamic splitter: rows of QSplitters inside a vertical QSplitter, columns kept in step
// across the rows, and the split boxes.
#include "platform/qt/shell/SplitterWnd.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The thickness of a split box along its scroll bar.
constexpr int kSplitBoxSize = 7;

} // namespace

// A small raised box at a scroll bar's end; dragging it (or double-clicking it) splits.
class CSplitBox : public QWidget {
public:
    // The orientation is that of the scroll bar the box sits on: a Vertical box splits into rows,
    // a Horizontal one into columns. The box starts hidden and is shown by PlaceSplitBoxes once it
    // has a bar to sit on.
    CSplitBox(CSplitterWnd* pSplitter, Qt::Orientation orientation)
        : QWidget(pSplitter), m_pSplitter(pSplitter), m_orientation(orientation) {
        setCursor(orientation == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent* pEvent) override {
        if (pEvent->button() != Qt::LeftButton)
            return;
        // The band is a child of the splitter, not of this small box, so that it can span all
        // panes. It also serves as the drag flag: moves and releases without a band are ignored.
        m_pBand = new QRubberBand(QRubberBand::Line, m_pSplitter);
        MoveBand(pEvent->position().toPoint());
        m_pBand->show();
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override {
        if (m_pBand)
            MoveBand(pEvent->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override {
        if (!m_pBand || pEvent->button() != Qt::LeftButton)
            return;
        delete m_pBand;
        m_pBand = nullptr;
        // The event position is relative to the box, while SplitRow and SplitColumn count from the
        // splitter's own edge. A release outside the splitter may give a negative position, which
        // the minimum-size test refuses.
        const QPoint at = mapTo(m_pSplitter, pEvent->position().toPoint());
        Split(m_orientation == Qt::Vertical ? at.y() : at.x());
    }
    // The second press of a double click comes here and not to mousePressEvent, so it makes no
    // band and the release after it does nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override {
        Split(m_orientation == Qt::Vertical ? m_pSplitter->height() / 2 : m_pSplitter->width() / 2);
    }

private:
    void MoveBand(QPoint pos) {
        const QPoint at = mapTo(m_pSplitter, pos);
        if (m_orientation == Qt::Vertical)
            m_pBand->setGeometry(0, at.y(), m_pSplitter->width(), 2);
        else
            m_pBand->setGeometry(at.x(), 0, 2, m_pSplitter->height());
    }
    void Split(int nAt) {
        // Split boxes go away or move when the panes change: do it after this event.
        QPointer<CSplitterWnd> splitter(m_pSplitter);
        // Copied so that the queued call carries all it needs and does not reach back into the
        // box.
        const Qt::Orientation orientation = m_orientation;
        QMetaObject::invokeMethod(
            m_pSplitter,
            [splitter, orientation, nAt]() {
                if (!splitter)
                    return;
                if (orientation == Qt::Vertical)
                    splitter->SplitRow(nAt);
                else
                    splitter->SplitColumn(nAt);
            },
            Qt::QueuedConnection);
    }

    CSplitterWnd* m_pSplitter;
    Qt::Orientation m_orientation;
    // Set from a left press to the left release, null otherwise.
    QRubberBand* m_pBand = nullptr;
};

CSplitterWnd::CSplitterWnd(QWidget* pParent) : QWidget(pParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pRows = new QSplitter(Qt::Vertical, this);
    // A divider may be dragged until a pane has size 0; that is below the minimum size, so the
    // moved handlers then join the panes.
    m_pRows->setChildrenCollapsible(true);
    layout->addWidget(m_pRows);
    connect(m_pRows, &QSplitter::splitterMoved, this, &CSplitterWnd::OnRowSplitterMoved);
    // The focus often lands on a child inside a pane, hence the ancestor test. Focus that goes to
    // null or to a widget outside the panes changes nothing, so the pane last used stays the
    // active one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) {
        for (const auto& row : m_panes)
            for (QWidget* pane : row)
                if (pNow && (pane == pNow || pane->isAncestorOf(pNow)))
                    m_pActivePane = pane;
    });
    m_pRowBox = new CSplitBox(this, Qt::Vertical);
    m_pColBox = new CSplitBox(this, Qt::Horizontal);
}

CSplitterWnd::~CSplitterWnd() {
    // The panes go while this object is whole; focus changes and bar events during their
    // destruction find no panes to act on.
    disconnect(qApp, nullptr, this, nullptr);
    m_panes.clear();
    m_rowSplitters.clear();
    // Deleting the outer splitter deletes the rows and their panes as its Qt children; the two
    // lists hold plain pointers and own nothing. The null afterwards is what PlaceSplitBoxes
    // tests.
    delete m_pRows;
    m_pRows = nullptr;
}

bool CSplitterWnd::CreateDynamic(int nMaxRows, int nMaxCols, QSize sizeMin, PaneFactory createPane,
                                 ScrollBarLocator locateBar) {
    // Limits below 1 are raised to 1, so the first pane always fits: 0 x 0 becomes 1 x 1.
    m_nMaxRows = std::max(nMaxRows, 1);
    m_nMaxCols = std::max(nMaxCols, 1);
    m_sizeMin = sizeMin;
    m_createPane = std::move(createPane);
    m_locateBar = std::move(locateBar);
    QWidget* pane = MakePane();
    if (!pane)
        return false;
    QSplitter* row = MakeRowSplitter();
    row->addWidget(pane);
    m_pRows->addWidget(row);
    m_rowSplitters.push_back(row);
    // m_rowSplitters and m_panes run in parallel: index r is the same row in both. All rows must
    // have the same number of panes, since GetColumnCount looks at row 0 alone.
    m_panes.push_back({pane});
    m_pActivePane = pane;
    // Focus given to the splitter itself goes on to the first pane. The deleting methods set this
    // anew, because pane (0, 0) may then be another widget.
    setFocusProxy(pane);
    PlaceSplitBoxes();
    return true;
}

// The row is returned without a parent: the caller adds it to m_pRows or deletes it.
QSplitter* CSplitterWnd::MakeRowSplitter() {
    auto* row = new QSplitter(Qt::Horizontal);
    row->setChildrenCollapsible(true);
    connect(row, &QSplitter::splitterMoved, this, [this, row]() { OnColumnSplitterMoved(row); });
    return row;
}

// Makes a pane that is in no splitter yet: the caller must add it to a row or delete it. Null when
// there is no factory or the factory fails.
QWidget* CSplitterWnd::MakePane() {
    QWidget* pane = m_createPane ? m_createPane() : nullptr;
    if (!pane)
        return nullptr;
    // A pane that takes no focus could not become the active pane by a click or by the Tab key.
    if (pane->focusPolicy() == Qt::NoFocus)
        pane->setFocusPolicy(Qt::StrongFocus);
    if (m_locateBar) {
        // Both bars of each pane are watched, although two bars at most carry a box: which pane is
        // top-right or bottom-left changes with every split and join, and eventFilter picks out
        // the current ones.
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
            if (QScrollBar* bar = m_locateBar(pane, o))
                bar->installEventFilter(this);
    }
    return pane;
}

QWidget* CSplitterWnd::GetPane(int nRow, int nCol) const {
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= GetColumnCount())
        return nullptr;
    return m_panes[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCol)];
}

QSplitter* CSplitterWnd::GetColumnSplitter(int nRow) const {
    return nRow >= 0 && nRow < GetRowCount() ? m_rowSplitters[static_cast<std::size_t>(nRow)]
                                             : nullptr;
}

// The pointer clears itself when its pane is deleted; pane (0, 0) then stands in, or null when
// there are no panes.
QWidget* CSplitterWnd::GetActivePane() const {
    if (m_pActivePane)
        return m_pActivePane;
    return GetPane(0, 0);
}

void CSplitterWnd::SetActivePane(int nRow, int nCol) {
    if (QWidget* pane = GetPane(nRow, nCol)) {
        // Set here as well as in the focusChanged handler, because an inactive window does not get
        // the focus at once.
        m_pActivePane = pane;
        pane->setFocus(Qt::OtherFocusReason);
    }
}

bool CSplitterWnd::SplitRow(int cyBefore) {
    if (GetRowCount() >= m_nMaxRows || GetRowCount() == 0)
        return false;
    // The divider to come takes its width from the space. With a height of 405, a handle of 5 and
    // a minimum of 50, total is 400 and positions from 50 to 350 are accepted.
    const int total = m_pRows->height() - m_pRows->handleWidth();
    if (cyBefore < m_sizeMin.height() || total - cyBefore < m_sizeMin.height())
        return false;
    // The new row is filled before it joins m_pRows. If a pane cannot be made, deleting the row
    // takes the panes already added with it, and the lists are still as they were.
    QSplitter* row = MakeRowSplitter();
    std::vector<QWidget*> panes;
    for (int c = 0; c < GetColumnCount(); ++c) {
        QWidget* pane = MakePane();
        if (!pane) {
            delete row;
            return false;
        }
        row->addWidget(pane);
        panes.push_back(pane);
    }
    m_pRows->addWidget(row);
    m_rowSplitters.push_back(row);
    m_panes.push_back(panes);
    // While m_bSyncing is set, both moved handlers return at once, so sizes set from code are
    // neither copied again nor taken for a drag that joins panes.
    m_bSyncing = true;
    m_pRows->setSizes({cyBefore, total - cyBefore});
    // The new row takes the column widths of the first one, so that the columns line up from the
    // start.
    row->setSizes(m_rowSplitters.front()->sizes());
    m_bSyncing = false;
    PlaceSplitBoxes();
    Q_EMIT panesChanged();
    return true;
}

bool CSplitterWnd::SplitColumn(int cxBefore) {
    if (GetColumnCount() >= m_nMaxCols || GetRowCount() == 0)
        return false;
    const int total = m_rowSplitters.front()->width() - m_rowSplitters.front()->handleWidth();
    if (cxBefore < m_sizeMin.width() || total - cxBefore < m_sizeMin.width())
        return false;
    std::vector<QWidget*> panes;
    // One pane is made for every row before the first is added. A failure halfway thus leaves no
    // row with an extra column; the panes made so far are in no splitter and are deleted one by
    // one.
    for (int r = 0; r < GetRowCount(); ++r) {
        QWidget* pane = MakePane();
        if (!pane) {
            for (QWidget* made : panes)
                delete made;
            return false;
        }
        panes.push_back(pane);
    }
    m_bSyncing = true;
    for (std::size_t r = 0; r < panes.size(); ++r) {
        m_rowSplitters[r]->addWidget(panes[r]);
        m_panes[r].push_back(panes[r]);
        m_rowSplitters[r]->setSizes({cxBefore, total - cxBefore});
    }
    m_bSyncing = false;
    PlaceSplitBoxes();
    Q_EMIT panesChanged();
    return true;
}

void CSplitterWnd::DeleteRow(int nRow) {
    // The last row stays. The index is tested here because a drag queues this call, and the rows
    // may have changed by the time it runs.
    if (GetRowCount() <= 1 || nRow < 0 || nRow >= GetRowCount())
        return;
    const auto r = static_cast<std::size_t>(nRow);
    // Found out before the deletion, since m_pActivePane becomes null together with its pane.
    bool bHadFocus = false;
    for (QWidget* pane : m_panes[r])
        bHadFocus = bHadFocus || pane == m_pActivePane;
    QSplitter* row = m_rowSplitters[r];
    // Both lists drop the row before it is deleted: the deletion can move the focus, and the
    // focusChanged handler walks m_panes, where it must not meet dead panes.
    m_rowSplitters.erase(m_rowSplitters.begin() + nRow);
    m_panes.erase(m_panes.begin() + nRow);
    delete row;
    if (bHadFocus || !m_pActivePane)
        SetActivePane(0, 0);
    setFocusProxy(GetPane(0, 0));
    PlaceSplitBoxes();
    Q_EMIT panesChanged();
}

void CSplitterWnd::DeleteColumn(int nCol) {
    if (GetColumnCount() <= 1 || nCol < 0 || nCol >= GetColumnCount())
        return;
    bool bHadFocus = false;
    for (auto& row : m_panes) {
        QWidget* pane = row[static_cast<std::size_t>(nCol)];
        bHadFocus = bHadFocus || pane == m_pActivePane;
        // As in DeleteRow, the pane leaves the list before it is deleted.
        row.erase(row.begin() + nCol);
        delete pane;
    }
    if (bHadFocus || !m_pActivePane)
        SetActivePane(0, 0);
    setFocusProxy(GetPane(0, 0));
    PlaceSplitBoxes();
    Q_EMIT panesChanged();
}

// Goes through the panes row by row and wraps at both ends. With four panes, next from 3 is (3 +
// 1) % 4 = 0, and previous from 0 is (0 + 4 - 1) % 4 = 3; adding n first keeps the unsigned value
// from going below zero.
void CSplitterWnd::ActivateNext(bool bPrev) {
    std::vector<QWidget*> order;
    for (const auto& row : m_panes)
        order.insert(order.end(), row.begin(), row.end());
    if (order.size() < 2)
        return;
    const auto it = std::find(order.begin(), order.end(), GetActivePane());
    const std::size_t n = order.size();
    const std::size_t at = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    QWidget* next = order[bPrev ? (at + n - 1) % n : (at + 1) % n];
    m_pActivePane = next;
    next->setFocus(bPrev ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void CSplitterWnd::OnRowSplitterMoved() {
    if (m_bSyncing)
        return;
    const QList<int> sizes = m_pRows->sizes();
    for (int r = 0; r < static_cast<int>(sizes.size()); ++r) {
        // With a minimum of 50, sizes of 370 and 30 delete row 1. A drag may queue several such
        // calls; with two rows, the first leaves one row and DeleteRow refuses the rest.
        if (sizes.at(r) < m_sizeMin.height()) {
            // The divider is being dragged: join the panes once the drag event is done.
            QMetaObject::invokeMethod(
                this, [this, r]() { DeleteRow(r); }, Qt::QueuedConnection);
            break;
        }
    }
    PlaceSplitBoxes();
}

void CSplitterWnd::OnColumnSplitterMoved(QSplitter* pSource) {
    if (m_bSyncing)
        return;
    const QList<int> sizes = pSource->sizes();
    m_bSyncing = true;
    // The other rows take the widths of the dragged one, so the columns stay in line during the
    // drag, and testing the widths of the source row below is enough for all rows.
    for (QSplitter* row : m_rowSplitters)
        if (row != pSource)
            row->setSizes(sizes);
    m_bSyncing = false;
    for (int c = 0; c < static_cast<int>(sizes.size()); ++c) {
        if (sizes.at(c) < m_sizeMin.width()) {
            QMetaObject::invokeMethod(
                this, [this, c]() { DeleteColumn(c); }, Qt::QueuedConnection);
            break;
        }
    }
    PlaceSplitBoxes();
}

QWidget* CSplitterWnd::GetSplitBox(Qt::Orientation orientation) const {
    CSplitBox* box = orientation == Qt::Vertical ? m_pRowBox : m_pColBox;
    // isHidden tells whether the box itself was hidden, so a box that is placed is returned even
    // before the window is on screen.
    return box->isHidden() ? nullptr : box;
}

void CSplitterWnd::FitBar(QScrollBar* pBar, Qt::Orientation orientation, bool bShort) {
    if (!pBar)
        return;
    // The view lays its bars out from its edges; the box takes the first pixels of the bar.
    const QRect g = pBar->geometry();
    // Testing the position first makes repeated calls harmless: a bar at 0 moves to 7 and keeps
    // its far end, a bar already at 7 stays, and giving the room back needs exactly 7. Once the
    // view has put the bar back at 0, the next call shortens it again.
    if (orientation == Qt::Vertical) {
        if (bShort && g.top() == 0)
            pBar->setGeometry(g.adjusted(0, kSplitBoxSize, 0, 0));
        else if (!bShort && g.top() == kSplitBoxSize)
            pBar->setGeometry(g.adjusted(0, -kSplitBoxSize, 0, 0));
    } else {
        if (bShort && g.left() == 0)
            pBar->setGeometry(g.adjusted(kSplitBoxSize, 0, 0, 0));
        else if (!bShort && g.left() == kSplitBoxSize)
            pBar->setGeometry(g.adjusted(-kSplitBoxSize, 0, 0, 0));
    }
}

void CSplitterWnd::PlaceSplitBoxes() {
    if (GetRowCount() == 0 || !m_pRows)
        return;
    const auto place = [this](CSplitBox* box, QPointer<QScrollBar>& current,
                              Qt::Orientation orientation, bool bWanted, QWidget* pane) {
        QScrollBar* bar = bWanted && m_locateBar && pane ? m_locateBar(pane, orientation) : nullptr;
        // The bar that carried the box until now gets its pixels back when the box moves to
        // another bar or is no longer wanted.
        if (current && current != bar)
            FitBar(current, orientation, false);
        // Must be stored before FitBar: resizing the bar can send events through eventFilter into
        // this method again. That inner call finds the bar already shortened, changes nothing, and
        // so the recursion ends.
        current = bar;
        // Visibility is judged relative to the pane, so the boxes can be placed before the window
        // is shown. A hidden bar stays in current, and its Show event brings the box back.
        if (!bar || !bar->isVisibleTo(pane)) {
            box->hide();
            return;
        }
        FitBar(bar, orientation, true);
        // Read after FitBar: a bar moved from 0 to 7 leaves the pixels 0 to 6 to the box.
        const QPoint origin = bar->mapTo(this, QPoint(0, 0));
        if (orientation == Qt::Vertical)
            box->setGeometry(origin.x(), origin.y() - kSplitBoxSize, bar->width(), kSplitBoxSize);
        else
            box->setGeometry(origin.x() - kSplitBoxSize, origin.y(), kSplitBoxSize, bar->height());
        box->show();
        box->raise();
    };
    // Row box over the vertical bar of the top-right pane, column box before the horizontal
    // bar of the bottom-left pane.
    place(m_pRowBox, m_pRowBoxBar, Qt::Vertical, GetRowCount() < m_nMaxRows,
          GetPane(0, GetColumnCount() - 1));
    place(m_pColBox, m_pColBoxBar, Qt::Horizontal, GetColumnCount() < m_nMaxCols,
          GetPane(GetRowCount() - 1, 0));
}

// Follows the two bars that carry boxes when their view lays them out anew. The event is passed
// on, never swallowed.
bool CSplitterWnd::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if ((pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize ||
         pEvent->type() == QEvent::Show) &&
        (pWatched == m_pRowBoxBar || pWatched == m_pColBoxBar))
        PlaceSplitBoxes();
    return QWidget::eventFilter(pWatched, pEvent);
}

void CSplitterWnd::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    // Bar events tell of a bar's place within its own parent; a new size of this widget can shift
    // the panes themselves, so the boxes are placed here too.
    PlaceSplitBoxes();
}
