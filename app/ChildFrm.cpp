// The song window: its splitter of views, the pane keys and the commands that open the
// song's dialogs.
#include "app/ChildFrm.h"

#include "app/PrintSong.h"
#include "app/ShellRegistration.h"
#include "dialogs/DialogCommands.h"
#include "document/ZelEditDoc.h"
#include "platform/qt/shell/SplitterWnd.h"
#include "resources/ResourceIds.h"
#include "view/ViewGeometry.h"
#include "widgets/ZelEditView.h"

#include <QScrollBar>
#include <QSplitter>
#include <algorithm>
#include <utility>

// Builds one song's window and keeps its panes, commands and title in step with the song. The
// constructor ties the document's signals to the title and the edit commands; OnCreateClient then
// fills the window with a splitter whose callback makes a song view for a pane. Commands arrive in
// OnCommand, and OnUpdateCommand answers for the same ids. Zoom belongs to the window and is
// pushed to its panes, while the default zoom and the pin choice are static and shared between
// song windows. m_wndSplitter is null until OnCreateClient succeeds, so the methods here test it
// before use.
CChildFrame::CChildFrame(CZelEditDoc* pDoc, CDocManager* pManager) : CMDIChildWnd(pDoc, pManager) {
    QIcon icon;
    for (const int size : kDocIconSizes)
        icon.addFile(QStringLiteral(":/shell/zeledit-doc-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // The title's marker ("song.zel*") shows while the song differs from its file.
    setWindowModified(pDoc->IsModified());
    // The signal tells of later changes alone; the direct call above covers a song that is already
    // modified when this window opens on it.
    connect(pDoc, &CZelEditDoc::modifiedChanged, this, &QWidget::setWindowModified);
    // Cut and Copy follow the selection, Undo and Redo the history, with the values the
    // document's signals carry; no command depends on where the cursor stands.
    connect(pDoc, &CZelEditDoc::selectionChanged, this, [this](bool bHasSelection) {
        Q_EMIT commandsEnabled({{ID_EDIT_CUT, bHasSelection}, {ID_EDIT_COPY, bHasSelection}});
    });
    connect(pDoc, &CZelEditDoc::undoRedoChanged, this, [this](bool bCanUndo, bool bCanRedo) {
        Q_EMIT commandsEnabled({{ID_EDIT_UNDO, bCanUndo}, {ID_EDIT_REDO, bCanRedo}});
    });
}

// The unchecked cast holds because the constructor takes nothing but a CZelEditDoc and hands that
// to the base class.
CZelEditDoc* CChildFrame::GetZelDocument() const {
    return static_cast<CZelEditDoc*>(m_pDocument);
}

// Returns null when the splitter cannot be created. m_wndSplitter is set after that test, so it
// never points at the deleted splitter.
QWidget* CChildFrame::OnCreateClient() {
    auto* splitter = new CSplitterWnd;
    CZelEditDoc* doc = GetZelDocument();
    const bool bCreated = splitter->CreateDynamic(
        2, 2, QSize(10, 10),
        [this, doc]() -> QWidget* {
            auto* view = new CZelEditView(doc);
            // Zoom and pin choice are read when the pane is made, not when the splitter is, so a
            // pane added by a later split starts like the ones beside it.
            view->SetZoom(m_nZoom);
            view->SetPinLabels(s_bPinLabels);
            // A key of the view that runs a command (Space) runs it along this window's route.
            connect(view, &CZelEditView::commandRequested, this,
                    [this](unsigned nID) { RouteCommand(nID); });
            return view;
        },
        [](QWidget* pPane, Qt::Orientation orientation) -> QScrollBar* {
            auto* view = qobject_cast<CZelEditView*>(pPane);
            if (!view)
                return nullptr;
            return orientation == Qt::Vertical ? view->VerticalBar() : view->HorizontalBar();
        });
    if (!bCreated) {
        // The splitter was made without a parent, so nothing else would free it here.
        delete splitter;
        return nullptr;
    }
    m_wndSplitter = splitter;
    // Splitting and joining panes changes whether F6 has another pane to go to.
    connect(splitter, &CSplitterWnd::panesChanged, this, &CChildFrame::viewStateChanged);
    return splitter;
}

// Null before the splitter exists, so callers need a fallback, as OnCommand has with the window
// itself.
QWidget* CChildFrame::GetActiveView() const {
    return m_wndSplitter ? m_wndSplitter->GetActivePane() : nullptr;
}

CZelEditView* CChildFrame::GetActiveZelView() const {
    return qobject_cast<CZelEditView*>(GetActiveView());
}

// True means that the id belongs to this window, even if there was nothing to do, as for a pane
// key without a splitter. False leaves the id to the caller.
bool CChildFrame::OnCommand(unsigned nID) {
    // The dialogs are modal to the view that had the focus.
    QWidget* pDialogParent = GetActiveView() ? GetActiveView() : this;
    switch (nID) {
    case ID_INSERT_EVENT:
        InsertEvent(*GetZelDocument(), pDialogParent);
        return true;
    case ID_SONG_INFO:
        EditSongInfo(*GetZelDocument(), pDialogParent);
        return true;
    case ID_FILE_PRINT:
        PrintSong(*GetZelDocument(), pDialogParent);
        return true;
    case ID_FILE_PRINT_PREVIEW:
        PreviewSong(*GetZelDocument(), pDialogParent);
        return true;
    case ID_FILE_EXPORT_PDF:
        ExportSongPdf(*GetZelDocument(), pDialogParent);
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        if (m_wndSplitter)
            m_wndSplitter->ActivateNext(nID == ID_PREV_PANE);
        return true;
    case ID_WINDOW_SPLIT:
        ToggleSplit();
        return true;
    case ID_VIEW_ZOOM_IN:
    case ID_VIEW_ZOOM_OUT:
        // SetZoom clamps whatever step NextZoom gives, so the keys cannot take the zoom past its
        // limits.
        SetZoom(NextZoom(m_nZoom, nID == ID_VIEW_ZOOM_IN));
        return true;
    case ID_VIEW_ZOOM_RESET:
        SetZoom(100);
        return true;
    default:
        return false;
    }
}

// Clamping comes first, so that the panes, the new default and the remembered value all get the
// same percentage. Without a splitter the value is just stored, and OnCreateClient hands it to the
// panes it makes.
void CChildFrame::SetZoom(int nPercent) {
    m_nZoom = std::clamp(nPercent, ZOOM_MIN, ZOOM_MAX);
    if (m_wndSplitter)
        for (int r = 0; r < m_wndSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_wndSplitter->GetColumnCount(); ++c)
                if (auto* view = qobject_cast<CZelEditView*>(m_wndSplitter->GetPane(r, c)))
                    view->SetZoom(m_nZoom);
    // The next song window starts at this zoom; windows already open keep their own m_nZoom.
    s_nDefaultZoom = m_nZoom;
    if (s_rememberZoom)
        s_rememberZoom(m_nZoom);
    // Zoom in and out are enabled up to the limits.
    Q_EMIT viewStateChanged();
}

// Does not call remember, so putting a stored setting in place does not write it back. Leaving
// remember out drops an earlier callback.
void CChildFrame::SetDefaultZoom(int nPercent, std::function<void(int)> remember) {
    s_nDefaultZoom = std::clamp(nPercent, ZOOM_MIN, ZOOM_MAX);
    s_rememberZoom = std::move(remember);
}

void CChildFrame::SetPinnedLabelsDefault(bool bPin, std::function<void(bool)> remember) {
    s_bPinLabels = bPin;
    s_rememberPin = std::move(remember);
}

// Records the choice but repaints nothing: CMainFrame::OnCommand calls ApplyPinnedLabels on each
// song window afterwards. An unchanged choice returns early and is not stored again.
void CChildFrame::ChoosePinnedLabels(bool bPin) {
    if (bPin == s_bPinLabels)
        return;
    s_bPinLabels = bPin;
    if (s_rememberPin)
        s_rememberPin(bPin);
}

void CChildFrame::ApplyPinnedLabels() {
    if (m_wndSplitter)
        for (int r = 0; r < m_wndSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_wndSplitter->GetColumnCount(); ++c)
                if (auto* view = qobject_cast<CZelEditView*>(m_wndSplitter->GetPane(r, c)))
                    view->SetPinLabels(s_bPinLabels);
}

void CChildFrame::ToggleSplit() {
    if (!m_wndSplitter)
        return;
    CSplitterWnd& split = *m_wndSplitter;
    // A window split in one direction counts as split too: 2 x 1 panes give 2 and are joined, and
    // only 1 x 1 goes on to be divided.
    if (split.GetRowCount() * split.GetColumnCount() > 1) {
        // Back to one pane: the one that has the focus stays, with its scroll position.
        int nKeepRow = 0;
        // If no pane matches the active one, both indexes stay 0 and the top left pane is kept.
        int nKeepCol = 0;
        for (int r = 0; r < split.GetRowCount(); ++r)
            for (int c = 0; c < split.GetColumnCount(); ++c)
                if (split.GetPane(r, c) == split.GetActivePane()) {
                    nKeepRow = r;
                    nKeepCol = c;
                }
        // Counting down keeps the indexes still to come valid, since a deletion moves only the
        // rows after it. With nKeepRow 1 of two rows, row 1 is passed over and row 0 deleted,
        // which makes the kept pane row 0. The columns go the same way.
        for (int r = split.GetRowCount() - 1; r >= 0; --r)
            if (r != nKeepRow)
                split.DeleteRow(r);
        for (int c = split.GetColumnCount() - 1; c >= 0; --c)
            if (c != nKeepCol)
                split.DeleteColumn(c);
    } else {
        // Both halves alike: the divider's width is the splitters' own.
        QSplitter* rows = split.GetRowSplitter();
        // The handle is taken off before halving: a height of 405 with a handle of 5 gives 200
        // above and leaves 200 below.
        split.SplitRow((rows->height() - rows->handleWidth()) / 2);
        QSplitter* cols = split.GetColumnSplitter(0);
        split.SplitColumn((cols->width() - cols->handleWidth()) / 2);
    }
    // Right for both branches: after a join the kept pane is at 0, 0 wherever it stood before, and
    // after a split this is the top left one.
    split.SetActivePane(0, 0);
}

// True says that the id is answered here, not that it is enabled. The ids that return true without
// a call on cmdUI leave its state as it came in.
bool CChildFrame::OnUpdateCommand(CCmdUI& cmdUI) {
    switch (cmdUI.m_nID) {
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        cmdUI.Enable(m_wndSplitter && m_wndSplitter->CanActivateNext());
        return true;
    case ID_WINDOW_SPLIT:
        cmdUI.Enable(m_wndSplitter != nullptr);
        return true;
    case ID_VIEW_ZOOM_IN:
        cmdUI.Enable(m_nZoom < ZOOM_MAX);
        return true;
    case ID_VIEW_ZOOM_OUT:
        cmdUI.Enable(m_nZoom > ZOOM_MIN);
        return true;
    case ID_VIEW_ZOOM_RESET:
        return true;
    case ID_INSERT_EVENT:
    case ID_SONG_INFO:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_EXPORT_PDF:
        return true;
    default:
        return false;
    }
}
