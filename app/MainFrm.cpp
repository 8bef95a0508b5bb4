// Creation of the main window's parts.
#include "app/MainFrm.h"

#include "app/ChildFrm.h"
#include "app/Commands.h"
#include "app/ShellRegistration.h"
#include "document/ZelEditDoc.h"
#include "platform/qt/shell/StatusPane.h"
#include "resources/ResourceIds.h"
#include "view/StatusReadout.h"

#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

CMainFrame::CMainFrame(CDocManager* pManager) : CMDIFrameWnd(pManager) {
    QIcon icon;
    // Drawn by hand up to 48 pixels, made from resources/shell/zeledit.svg above that.
    for (const int size : kAppIconSizes)
        icon.addFile(QStringLiteral(":/shell/zeledit-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

CMainFrame::~CMainFrame() {
    for (const QMetaObject::Connection& link : m_readoutLinks)
        disconnect(link);
}

QImage LoadToolBarImage() {
    return QImage(QStringLiteral(":/shell/toolbar.xpm"));
}

QImage LoadToolBarImage2x() {
    return QImage(QStringLiteral(":/shell/toolbar@2x.png"));
}

bool CMainFrame::OnCreate() {
    for (const unsigned nID : AllCommandIds()) {
        // The key goes to the action, where the menu shows it and screen readers find it;
        // the item's name is the text alone.
        const CMenuItemText item = SplitMenuText(MenuText(nID));
        QAction* action = GetCommand(nID);
        action->setText(item.m_strText);
        action->setIconText(item.m_strName);
        SetMenuKey(action, item.m_key);
    }
    GetCommand(ID_VIEW_TOOLBAR)->setCheckable(true);
    GetCommand(ID_VIEW_STATUS_BAR)->setCheckable(true);
    GetCommand(ID_VIEW_PIN_LABELS)->setCheckable(true);

    const QImage images = LoadToolBarImage();
    if (images.isNull())
        return false;
    m_wndToolBar =
        CreateToolBar(MainFrameToolBar(), images, QSize(kToolBarImageWidth, kToolBarImageHeight),
                      LoadToolBarImage2x());
    m_wndToolBar->setWindowTitle(QStringLiteral("ツール バー"));
    CreateStatusBar(StatusBarIndicators());
    m_wndStatusBar = statusBar();
    m_wndReadout = new CStatusPane(m_wndStatusBar);
    m_wndReadout->setObjectName(QStringLiteral("CursorReadout"));
    m_wndReadout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Wide enough for a long song's places, so that the panes beside it do not move with
    // every key; of a fixed size, so that a new text does not lay the status bar out again
    // (UpdateReadout widens it when a text needs more).
    const QString widest = QStringLiteral("トラック N01  列 000000  位置 000000  ページ 00/00");
    m_wndReadout->setText(widest);
    // The height the status bar gives its panes: its font's, or its size grip's.
    int nHeight =
        std::max(m_wndReadout->sizeHint().height(), m_wndStatusBar->fontMetrics().height());
    for (const QSizeGrip* grip : m_wndStatusBar->findChildren<QSizeGrip*>())
        nHeight = std::max(nHeight, grip->sizeHint().height());
    m_wndReadout->setFixedSize(m_wndReadout->fontMetrics().horizontalAdvance(widest) + 8, nHeight);
    m_wndReadout->clear();
    m_wndReadout->hide();
    // The first of the permanent panes (index 1, after the message pane): left of CAP.
    m_wndStatusBar->insertPermanentWidget(1, m_wndReadout);
    m_readoutLinks.push_back(
        connect(m_pMDIArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateReadout));

    QList<QMenu*> menuNoDoc;
    for (const MenuDef& def : MainFrameMenu())
        menuNoDoc.append(MakeMenu(def.m_strTitle, def.m_items));
    QList<QMenu*> menuDoc;
    for (const MenuDef& def : SongMenu())
        menuDoc.append(MakeMenu(def.m_strTitle, def.m_items));
    SetWindowMenu(menuDoc.at(kWindowMenuIndex));
    SetMenuIds(IDR_MAINFRAME, IDR_ZELEDITTYPE);
    SetMenus(menuNoDoc, menuDoc);

    LoadAccelTable(MainFrameAccelTable());
    return true;
}

CMDIChildWnd* CMainFrame::OnCreateChildFrame(CDocument* pDocument) {
    auto* frame = new CChildFrame(static_cast<CZelEditDoc*>(pDocument), m_pManager);
    if (!frame->Create()) {
        delete frame;
        return nullptr;
    }
    m_readoutLinks.push_back(
        connect(frame->GetZelDocument(), &CZelEditDoc::stateAnnounced, this, [this, frame] {
            if (GetActiveChild() == frame)
                UpdateReadout();
        }));
    return frame;
}

bool CMainFrame::OnCommand(unsigned nID) {
    if (nID != ID_VIEW_PIN_LABELS)
        return CMDIFrameWnd::OnCommand(nID);
    CChildFrame::ChoosePinnedLabels(!CChildFrame::PinnedLabels());
    for (CMDIChildWnd* child : GetChildren())
        if (auto* frame = qobject_cast<CChildFrame*>(child))
            frame->ApplyPinnedLabels();
    UpdateCommandStates();
    return true;
}

bool CMainFrame::OnUpdateCommand(CCmdUI& cmdUI) {
    if (cmdUI.m_nID != ID_VIEW_PIN_LABELS)
        return CMDIFrameWnd::OnUpdateCommand(cmdUI);
    cmdUI.SetCheck(CChildFrame::PinnedLabels());
    return true;
}

void CMainFrame::UpdateReadout() {
    auto* frame = qobject_cast<CChildFrame*>(GetActiveChild());
    const CZelEditDoc* doc = frame ? frame->GetZelDocument() : nullptr;
    if (m_wndReadout) {
        const QString text = doc ? CursorReadout(*doc) : QString();
        // Measuring a text shapes it: texts that differ in their digits alone are measured
        // once, as digits of the pane's font are all as wide.
        QString shape = text;
        for (QChar& ch : shape)
            if (ch.isDigit())
                ch = QLatin1Char('0');
        if (!m_readoutShapes.contains(shape)) {
            m_readoutShapes.insert(shape);
            const int nWidth = m_wndReadout->fontMetrics().horizontalAdvance(shape) +
                               2 * m_wndReadout->frameWidth() + 8;
            if (nWidth > m_wndReadout->minimumWidth())
                m_wndReadout->setFixedWidth(nWidth);
        }
        m_wndReadout->setText(text);
        m_wndReadout->setVisible(doc != nullptr);
    }
    SetIdleText(doc ? CursorEventLine(*doc) : QString());
}

std::unique_ptr<CDocManager> MakeSongDocManager(CMultiDocTemplate::DocumentFactory createDocument) {
    return std::make_unique<CDocManager>(
        std::make_unique<CMultiDocTemplate>(IDR_ZELEDITTYPE, std::move(createDocument)));
}
