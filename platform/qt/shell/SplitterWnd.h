// CSplitterWnd: a dynamic splitter of up to nMaxRows x nMaxCols panes made by a factory.
// Split boxes at the scroll bars' ends split it; dragging a divider to an edge (a pane below
// the minimum size) joins it again.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

class QScrollBar;
class QSplitter;
class CSplitBox;

class CSplitterWnd : public QWidget {
    Q_OBJECT
public:
    // Makes one pane (a new view of the same document).
    using PaneFactory = std::function<QWidget*()>;
    // The pane's scroll bar of an orientation (the split boxes sit at their ends), or null.
    using ScrollBarLocator = std::function<QScrollBar*(QWidget* pPane, Qt::Orientation)>;

    explicit CSplitterWnd(QWidget* pParent = nullptr);
    ~CSplitterWnd() override;

    // Makes the first pane; false when the factory fails.
    bool CreateDynamic(int nMaxRows, int nMaxCols, QSize sizeMin, PaneFactory createPane,
                       ScrollBarLocator locateBar = {});

    int GetRowCount() const { return static_cast<int>(m_panes.size()); }
    int GetColumnCount() const { return m_panes.empty() ? 0 : static_cast<int>(m_panes[0].size()); }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    QWidget* GetPane(int nRow, int nCol) const;
    // The pane that has, or last had, the focus.
    QWidget* GetActivePane() const;
    void SetActivePane(int nRow, int nCol);

    // Splits at a position of this widget (the height of the upper row, the width of the left
    // column); false when already split that way or the position leaves a pane too small.
    bool SplitRow(int cyBefore);
    bool SplitColumn(int cxBefore);
    void DeleteRow(int nRow);
    void DeleteColumn(int nCol);

    // Moving the focus between panes (F6, Shift+F6): possible while there are several.
    bool CanActivateNext() const { return GetRowCount() * GetColumnCount() > 1; }
    void ActivateNext(bool bPrev = false);

    // The dividers, for dragging them.
    QSplitter* GetRowSplitter() const { return m_pRows; }
    QSplitter* GetColumnSplitter(int nRow) const;
    // The split boxes: row box at the top of the vertical bar of the top-right pane, column
    // box at the left of the horizontal bar of the bottom-left pane; null while hidden.
    QWidget* GetSplitBox(Qt::Orientation orientation) const;

Q_SIGNALS:
    void panesChanged();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    friend class CSplitBox;
    QSplitter* MakeRowSplitter();
    QWidget* MakePane();
    void OnRowSplitterMoved();
    void OnColumnSplitterMoved(QSplitter* pSource);
    void PlaceSplitBoxes();
    void FitBar(QScrollBar* pBar, Qt::Orientation orientation, bool bShort);

    int m_nMaxRows = 1;
    int m_nMaxCols = 1;
    QSize m_sizeMin;
    PaneFactory m_createPane;
    ScrollBarLocator m_locateBar;
    QSplitter* m_pRows = nullptr;
    std::vector<QSplitter*> m_rowSplitters;
    std::vector<std::vector<QWidget*>> m_panes;
    QPointer<QWidget> m_pActivePane;
    CSplitBox* m_pRowBox = nullptr;
    CSplitBox* m_pColBox = nullptr;
    QPointer<QScrollBar> m_pRowBoxBar;
    QPointer<QScrollBar> m_pColBoxBar;
    bool m_bSyncing = false;
};
