// The main window and the document windows: command routing and enabling, accelerators,
// menus that follow the active window, the window list, the tool bar and the status bar.
#include "platform/qt/shell/MDIFrame.h"

#include "platform/StringTable.h"
#include "platform/qt/shell/KeyLockState.h"
#include "platform/qt/shell/RecentFileList.h"
#include "resources/ResourceIds.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

QString TitleWithMarker(const QString& strTitle) {
    QString title = strTitle;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title + QStringLiteral("[*]");
}

QString ShownTitle(const QWidget* pWindow) {
    // Qt's rule: a run of "[*]" shows half of them as text and, when it is odd, the marker.
    const QString title = pWindow->windowTitle();
    const QString placeholder = QStringLiteral("[*]");
    QString shown;
    qsizetype i = 0;
    while (i < title.size()) {
        qsizetype n = 0;
        while (title.mid(i + n * placeholder.size(), placeholder.size()) == placeholder)
            ++n;
        if (n == 0) {
            shown += title[i++];
            continue;
        }
        shown += placeholder.repeated(n / 2);
        if (n % 2 != 0 && pWindow->isWindowModified())
            shown += u'*';
        i += n * placeholder.size();
    }
    return shown;
}

// ---------------------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::CMDIChildWnd(CDocument* pDocument, CDocManager* pManager)
    : m_pDocument(pDocument), m_pManager(pManager) {
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd() {
    m_bDestroying = true;
    // The views leave the document first; then the manager, which closes the document with
    // its last window, hears of it while this is still a whole document window.
    if (QWidget* client = widget()) {
        setWidget(nullptr);
        delete client;
    }
    m_pManager->OnFrameDestroyed(this);
}

bool CMDIChildWnd::Create() {
    QWidget* client = OnCreateClient();
    if (!client)
        return false;
    setWidget(client);
    return true;
}

bool CMDIChildWnd::RouteCommand(unsigned nID) {
    if (auto* view = dynamic_cast<CCmdTarget*>(GetActiveView()); view && view->OnCommand(nID))
        return true;
    if (m_pManager->OnDocumentCommand(m_pDocument, nID))
        return true;
    return OnCommand(nID);
}

bool CMDIChildWnd::RouteUpdateCommand(CCmdUI& cmdUI) {
    if (auto* view = dynamic_cast<CCmdTarget*>(GetActiveView());
        view && view->OnUpdateCommand(cmdUI))
        return true;
    if (m_pManager->OnUpdateDocumentCommand(m_pDocument, cmdUI))
        return true;
    return OnUpdateCommand(cmdUI);
}

void CMDIChildWnd::CloseWithoutPrompt() {
    m_bNoPrompt = true;
    close();
}

void CMDIChildWnd::closeEvent(QCloseEvent* pEvent) {
    // Only the last window of a document asks about saving it.
    if (!m_bNoPrompt && !m_pManager->CanCloseFrame(this)) {
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
}

void CMDIChildWnd::changeEvent(QEvent* pEvent) {
    QMdiSubWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ModifiedChange)
        Q_EMIT modifiedShown();
}

namespace {

bool MayToggleLockKeys(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd(CDocManager* pManager)
    : m_pManager(pManager), m_pMDIArea(new QMdiArea(this)) {
    setCentralWidget(m_pMDIArea);
    setAcceptDrops(true);
    connect(m_pMDIArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnSubWindowChanged);
    connect(m_pManager, &CDocManager::documentsChanged, this, &CMDIFrameWnd::OnSubWindowChanged);
    // Menu items and buttons follow what changes their states (the active window, the
    // documents' news, the commands run). The lock-key indicators follow the keyboard, which
    // says nothing: they are read again when the application has handled a key or come back
    // and is about to wait for more.
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this]() {
            if (m_bIndicatorsDirty) {
                m_bIndicatorsDirty = false;
                UpdateIndicators();
            }
        });
    m_pManager->SetFrameHost(this);
}

CMDIFrameWnd::~CMDIFrameWnd() {
    qApp->removeEventFilter(this);
    // Its document windows are its children and go first, those closed and waiting to be
    // deleted too; each takes its views off its document, and the last one of a document the
    // document.
    const QList<CMDIChildWnd*> children = m_pMDIArea->findChildren<CMDIChildWnd*>();
    for (CMDIChildWnd* child : children)
        delete child;
    m_pManager->SetFrameHost(nullptr);
}

CDocFrame* CMDIFrameWnd::CreateFrame(CDocument* pDocument) {
    CMDIChildWnd* child = OnCreateChildFrame(pDocument);
    if (child)
        AddChild(child);
    return child;
}

void CMDIFrameWnd::ActivateFrame(CDocFrame* pFrame) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pFrame))
        ActivateChild(child);
}

void CMDIFrameWnd::CloseFrame(CDocFrame* pFrame) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pFrame))
        child->CloseWithoutPrompt();
}

void CMDIFrameWnd::SetFrameTitle(CDocFrame* pFrame, const QString& strTitle) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pFrame))
        child->setWindowTitle(TitleWithMarker(strTitle));
    OnUpdateFrameTitle();
}

bool CMDIFrameWnd::LoadFrame(unsigned nIDResource) {
    m_nIDResource = nIDResource;
    if (!OnCreate())
        return false;
    OnSubWindowChanged();
    return true;
}

CMDIChildWnd* CMDIFrameWnd::GetActiveChild() const {
    auto* child = qobject_cast<CMDIChildWnd*>(m_pMDIArea->currentSubWindow());
    return child && !child->IsDestroying() ? child : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CMDIChildWnd* child = GetActiveChild();
    return child ? child->GetDocument() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const {
    std::vector<CMDIChildWnd*> children;
    for (QMdiSubWindow* window : m_pMDIArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<CMDIChildWnd*>(window); child && !child->IsDestroying())
            children.push_back(child);
    return children;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* pChild) {
    m_pMDIArea->addSubWindow(pChild);
    connect(pChild, &QMdiSubWindow::windowStateChanged, this, &CMDIFrameWnd::OnUpdateFrameTitle);
    // The main window's caption and the window list show the marker too.
    connect(pChild, &CMDIChildWnd::modifiedShown, this, [this]() {
        OnUpdateFrameTitle();
        RebuildWindowMenu();
    });
    connect(pChild, &CMDIChildWnd::viewStateChanged, this,
            [this, pChild]() { OnViewStateChanged(pChild); });
    connect(pChild, &CMDIChildWnd::commandsEnabled, this,
            [this, pChild](const CCommandStates& states) { OnCommandsEnabled(pChild, states); });
    if (isVisible())
        PlaceChild(pChild);
    else
        m_unplaced.emplace_back(pChild);
    pChild->show();
    ActivateChild(pChild);
}

void CMDIFrameWnd::showEvent(QShowEvent* pEvent) {
    QMainWindow::showEvent(pEvent);
    for (const QPointer<CMDIChildWnd>& child : m_unplaced)
        if (child)
            PlaceChild(child);
    m_unplaced.clear();
}

void CMDIFrameWnd::PlaceChild(CMDIChildWnd* pChild) {
    // A new window takes the next place of the cascade, three quarters of the area large.
    const QSize area = m_pMDIArea->viewport()->size();
    const int step = pChild->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pChild);
    const int n = static_cast<int>(GetChildren().size()) - 1;
    const QSize size(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    const int slots = std::max(1, std::min((area.width() - size.width()) / std::max(step, 1),
                                           (area.height() - size.height()) / std::max(step, 1)));
    pChild->resize(size);
    pChild->move(QPoint(step, step) * (n % slots));
}

void CMDIFrameWnd::ActivateChild(CMDIChildWnd* pChild) {
    if (pChild->isMinimized())
        pChild->showNormal();
    m_pMDIArea->setActiveSubWindow(pChild);
    if (QWidget* view = pChild->GetActiveView())
        view->setFocus();
    OnSubWindowChanged();
}

QAction* CMDIFrameWnd::GetCommand(unsigned nID) {
    if (const auto it = m_commands.find(nID); it != m_commands.end())
        return it->second;
    auto* action = new QAction(this);
    const QString prompt = LoadString(nID);
    const qsizetype nl = prompt.indexOf(u'\n');
    action->setStatusTip(nl < 0 ? prompt : prompt.left(nl));
    if (nl >= 0)
        action->setToolTip(prompt.mid(nl + 1));
    action->setData(nID);
    action->setMenuRole(QAction::NoRole);
    connect(action, &QAction::triggered, this, [this, nID]() { OnCmdMsg(nID); });
    m_commands.emplace(nID, action);
    return action;
}

bool CMDIFrameWnd::RouteUpdateCommand(CCmdUI& cmdUI) {
    if (CMDIChildWnd* child = GetActiveChild(); child && child->RouteUpdateCommand(cmdUI))
        return true;
    if (OnUpdateCommand(cmdUI))
        return true;
    return m_pAppTarget && m_pAppTarget->OnUpdateCommand(cmdUI);
}

bool CMDIFrameWnd::IsCommandEnabled(unsigned nID) {
    CCmdUI cmdUI(nID);
    return RouteUpdateCommand(cmdUI) && cmdUI.m_bEnabled;
}

void CMDIFrameWnd::OnCmdMsg(unsigned nID) {
    // Menu items and keys of a disabled command do nothing, even when the item was enabled
    // when the menu opened.
    if (!IsCommandEnabled(nID))
        return;
    // A command may change any command's state (a bar shown, a song saved, a selection
    // copied): the states are refreshed once when it is done, not at each news it causes.
    const QPointer<CMDIFrameWnd> self(this);
    ++m_nCommandDepth;
    if (CMDIChildWnd* child = GetActiveChild(); !child || !child->RouteCommand(nID)) {
        if (!OnCommand(nID) && m_pAppTarget)
            m_pAppTarget->OnCommand(nID);
    }
    // The command may have closed this window.
    if (!self)
        return;
    if (--m_nCommandDepth == 0)
        UpdateCommandStates();
}

void CMDIFrameWnd::UpdateCommandUI() {
    m_bIndicatorsDirty = false;
    UpdateCommandStates();
    UpdateIndicators();
}

void CMDIFrameWnd::OnViewStateChanged(CMDIChildWnd* pChild) {
    // The menu and the tool bar show the active window's state (its panes): follow it at once.
    // Other windows' changes show when they become active; inside a command, when it is done.
    if (pChild != GetActiveChild() || m_bUpdatingCommands || m_nCommandDepth > 0)
        return;
    UpdateCommandStates();
}

void CMDIFrameWnd::OnCommandsEnabled(CMDIChildWnd* pChild, const CCommandStates& states) {
    // The announcement carries the states: set them, without asking the route. Inside a
    // command or a refresh, the refresh at its end asks anyway.
    if (pChild != GetActiveChild() || m_bUpdatingCommands || m_nCommandDepth > 0)
        return;
    ++m_nCommandStateUpdates;
    for (const auto& [nID, bEnabled] : states) {
        if (const auto command = m_commands.find(nID); command != m_commands.end())
            command->second->setEnabled(bEnabled);
    }
}

void CMDIFrameWnd::UpdateCommandStates() {
    // An enabling query that itself makes a view announce a change asks no second round.
    m_bUpdatingCommands = true;
    ++m_nCommandStateUpdates;
    for (const auto& [nID, action] : m_commands) {
        CCmdUI cmdUI(nID);
        action->setEnabled(RouteUpdateCommand(cmdUI) && cmdUI.m_bEnabled);
        if (action->isCheckable())
            action->setChecked(cmdUI.m_bChecked);
    }
    m_bUpdatingCommands = false;
}

void CMDIFrameWnd::LoadAccelTable(const std::vector<ACCEL>& table) {
    for (QShortcut* shortcut : m_shortcuts)
        delete shortcut;
    m_shortcuts.clear();
    m_accelTable = table;
    for (const ACCEL& accel : m_accelTable) {
        auto* shortcut = new QShortcut(accel.m_key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const unsigned nID = accel.m_nCmd;
        connect(shortcut, &QShortcut::activated, this, [this, nID]() { OnCmdMsg(nID); });
        m_shortcuts.push_back(shortcut);
    }
}

void SetMenuKey(QAction* pAction, const QKeySequence& key) {
    pAction->setProperty("zelMenuKey", key);
}

QKeySequence MenuKey(const QAction* pAction) {
    return pAction->property("zelMenuKey").value<QKeySequence>();
}

QMenu* CMDIFrameWnd::MakeMenu(const QString& strTitle, const std::vector<unsigned>& items) {
    auto* menu = new QMenu(strTitle, this);
    for (const unsigned nID : items) {
        if (nID == ID_SEPARATOR)
            menu->addSeparator();
        else
            menu->addAction(GetCommand(nID));
    }
    connect(menu, &QMenu::aboutToShow, this, &CMDIFrameWnd::UpdateCommandUI);
    connect(menu, &QMenu::aboutToShow, menu, [menu]() {
        for (QAction* action : menu->actions()) {
            action->setShortcut(MenuKey(action));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    });
    connect(menu, &QMenu::aboutToHide, menu, [menu]() {
        for (QAction* action : menu->actions())
            action->setShortcut(QKeySequence());
    });
    menu->installEventFilter(this);
    return menu;
}

void CMDIFrameWnd::SetMenuIds(unsigned nIdNoDoc, unsigned nIdDoc) {
    m_nMenuIdNoDoc = nIdNoDoc;
    m_nMenuIdDoc = nIdDoc;
}

void CMDIFrameWnd::SetMenus(const QList<QMenu*>& menusNoDoc, const QList<QMenu*>& menusDoc) {
    m_menusNoDoc = menusNoDoc;
    m_menusDoc = menusDoc;
    m_nMenuId = 0;
    UpdateMenuBar();
}

void CMDIFrameWnd::UpdateMenuBar() {
    UpdateRecentFileMenus();
    RebuildWindowMenu();
    const bool bDoc = GetActiveChild() != nullptr;
    const unsigned nMenuId = bDoc ? m_nMenuIdDoc : m_nMenuIdNoDoc;
    if (nMenuId == m_nMenuId && !menuBar()->actions().isEmpty())
        return;
    m_nMenuId = nMenuId;
    menuBar()->clear();
    for (QMenu* menu : bDoc ? m_menusDoc : m_menusNoDoc)
        menuBar()->addMenu(menu);
}

void CMDIFrameWnd::UpdateRecentFileMenus() {
    for (QMenu* menu : m_menusNoDoc + m_menusDoc)
        RebuildRecentFileItems(menu);
    UpdateCommandStates();
}

void CMDIFrameWnd::RebuildRecentFileItems(QMenu* pMenu) {
    if (!m_pRecentFileList)
        return;
    const auto placeholder = m_commands.find(ID_FILE_MRU_FILE1);
    if (placeholder == m_commands.end() || !pMenu->actions().contains(placeholder->second))
        return;
    for (QAction* action : pMenu->actions()) {
        if (action->property("zelRecentFile").isValid()) {
            pMenu->removeAction(action);
            delete action;
        }
    }
    QAction* item = placeholder->second;
    const int count = std::min(m_pRecentFileList->GetCount(),
                               static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1));
    // The placeholder stands (grayed) for an empty list; otherwise the files replace it.
    item->setVisible(count == 0);
    const QString curDir = QDir::currentPath();
    QAction* before = item;
    const QList<QAction*> actions = pMenu->actions();
    const qsizetype at = actions.indexOf(item);
    before = at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
    for (int i = 0; i < count; ++i) {
        const unsigned nID = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        QString name = m_pRecentFileList->GetDisplayName(i, curDir);
        name.replace(u'&', QStringLiteral("&&"));
        const QString number =
            i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        auto* action = new QAction(number + name, pMenu);
        action->setProperty("zelRecentFile", i);
        action->setStatusTip(LoadString(nID));
        connect(action, &QAction::triggered, this, [this, nID]() { OnCmdMsg(nID); });
        pMenu->insertAction(before, action);
    }
}

void CMDIFrameWnd::RebuildWindowMenu() {
    if (!m_pWindowMenu)
        return;
    for (QAction* action : m_windowListActions) {
        m_pWindowMenu->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const std::vector<CMDIChildWnd*> children = GetChildren();
    if (children.empty())
        return;
    m_windowListActions.push_back(m_pWindowMenu->addSeparator());
    CMDIChildWnd* active = GetActiveChild();
    int n = 0;
    for (CMDIChildWnd* child : children) {
        ++n;
        QString title = ShownTitle(child);
        title.replace(u'&', QStringLiteral("&&"));
        const QString number =
            n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        QAction* action = m_pWindowMenu->addAction(number + title);
        action->setCheckable(true);
        action->setChecked(child == active);
        const QPointer<CMDIChildWnd> target(child);
        connect(action, &QAction::triggered, this, [this, target]() {
            if (target)
                ActivateChild(target);
        });
        m_windowListActions.push_back(action);
    }
}

namespace {

// A disabled button's image as classic tool bars draw it: the dark parts in the shadow grey
// over a white copy one pixel down and right, the light parts gone. Qt's generated look keeps
// a dark glyph (the navigation arrows) so dark that a disabled button looks enabled.
QPixmap DisabledToolBarImage(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const auto isShape = [&src](int x, int y) {
        const QRgb p = src.pixel(x, y);
        return qAlpha(p) >= 128 && qGray(p) < 0xC0;
    };
    for (int y = 0; y + 1 < src.height(); ++y)
        for (int x = 0; x + 1 < src.width(); ++x)
            if (isShape(x, y))
                out.setPixel(x + 1, y + 1, qRgb(0xFF, 0xFF, 0xFF));
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (isShape(x, y))
                out.setPixel(x, y, qRgb(0x80, 0x80, 0x80));
    return QPixmap::fromImage(out);
}

} // namespace

QToolBar* CMDIFrameWnd::CreateToolBar(const std::vector<unsigned>& buttons, const QImage& strip,
                                      QSize sizeImage, const QImage& strip2x) {
    const bool bHave2x =
        strip2x.width() >= 2 * strip.width() && strip2x.height() >= 2 * sizeImage.height();
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setIconSize(sizeImage);
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    int nImage = 0;
    for (const unsigned nID : buttons) {
        if (nID == ID_SEPARATOR) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = GetCommand(nID);
        const QImage image =
            strip.copy(nImage * sizeImage.width(), 0, sizeImage.width(), sizeImage.height());
        ++nImage;
        QIcon icon(QPixmap::fromImage(image));
        const QPixmap disabled = DisabledToolBarImage(image);
        icon.addPixmap(disabled, QIcon::Disabled);
        if (bHave2x) {
            QPixmap image2x =
                QPixmap::fromImage(strip2x.copy(2 * (nImage - 1) * sizeImage.width(), 0,
                                                2 * sizeImage.width(), 2 * sizeImage.height()));
            image2x.setDevicePixelRatio(2.0);
            icon.addPixmap(image2x);
            // The disabled look doubled pixel by pixel: its one-pixel shadow stays one
            // pixel of the original's size.
            QPixmap disabled2x =
                disabled.scaled(disabled.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            disabled2x.setDevicePixelRatio(2.0);
            icon.addPixmap(disabled2x, QIcon::Disabled);
        }
        action->setIcon(icon);
        action->setIconVisibleInMenu(false);
        m_pToolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return m_pToolBar;
}

QString CMDIFrameWnd::GetIdleMessage() const {
    return LoadString(AFX_IDS_IDLEMESSAGE);
}

void CMDIFrameWnd::SetIdleText(const QString& strText) {
    if (m_pIdleLabel)
        m_pIdleLabel->setText(strText.isEmpty() ? GetIdleMessage() : strText);
}

void CMDIFrameWnd::CreateStatusBar(const std::vector<unsigned>& indicators) {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(bar);
    for (const unsigned nID : indicators) {
        auto* label = new QLabel(bar);
        if (nID == ID_SEPARATOR) {
            // The message pane: the idle text, hidden by Qt while a prompt is shown.
            m_pIdleLabel = label;
            label->setText(GetIdleMessage());
            bar->addWidget(label, 1);
            continue;
        }
        const QString text = LoadString(nID);
        label->setObjectName(text);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        label->setProperty("zelIndicatorText", text);
        bar->addPermanentWidget(label);
        m_indicators.emplace(nID, label);
    }
    UpdateIndicators();
}

QLabel* CMDIFrameWnd::GetIndicator(unsigned nID) const {
    const auto it = m_indicators.find(nID);
    return it == m_indicators.end() ? nullptr : it->second;
}

void CMDIFrameWnd::UpdateIndicators() {
    if (m_indicators.empty())
        return;
    const std::optional<KeyLockState> state = QueryKeyLockState();
    for (const auto& [nID, label] : m_indicators) {
        bool bOn = false;
        if (state) {
            if (nID == ID_INDICATOR_CAPS)
                bOn = state->m_bCapsLock;
            else if (nID == ID_INDICATOR_NUM)
                bOn = state->m_bNumLock;
            else if (nID == ID_INDICATOR_SCRL)
                bOn = state->m_bScrollLock;
        }
        // An indicator that is off shows an empty pane. Where the window system does not
        // tell the lock keys' state (Wayland has no such query), the panes go: an empty pane
        // there would claim the lock is off.
        label->setText(bOn ? label->property("zelIndicatorText").toString() : QString());
        label->setVisible(state.has_value());
    }
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
    QString title = LoadString(m_nIDResource);
    CMDIChildWnd* child = GetActiveChild();
    // A maximised document window shows its title in the main window's caption itself, with
    // its own marker.
    if (child && !child->isMaximized() && child->GetDocument())
        title += QStringLiteral(" - ") + TitleWithMarker(child->GetDocument()->GetTitle());
    setWindowTitle(title);
    // The active song's marker, as its window shows it.
    setWindowModified(child && child->isWindowModified() &&
                      windowTitle().contains(QStringLiteral("[*]")));
}

void CMDIFrameWnd::OnSubWindowChanged() {
    if (CMDIChildWnd* child = GetActiveChild(); child && child != m_pLastActive) {
        m_pLastActive = child;
        if (QWidget* view = child->GetActiveView(); view && isActiveWindow())
            view->setFocus();
    }
    UpdateMenuBar();
    OnUpdateFrameTitle();
    // Another window, another state of its commands.
    UpdateCommandStates();
}

bool CMDIFrameWnd::OnCommand(unsigned nID) {
    switch (nID) {
    case ID_VIEW_TOOLBAR:
        if (m_pToolBar)
            m_pToolBar->setVisible(!m_pToolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID_WINDOW_NEW:
        if (CDocument* doc = GetActiveDocument())
            m_pManager->CreateNewFrame(doc);
        return true;
    case ID_WINDOW_CASCADE:
        m_pMDIArea->cascadeSubWindows();
        return true;
    case ID_WINDOW_TILE_HORZ: {
        // One above the other across the whole width; a grid when there are many.
        QList<QMdiSubWindow*> windows;
        for (QMdiSubWindow* window : m_pMDIArea->subWindowList(QMdiArea::StackingOrder))
            if (!window->isMinimized())
                windows.append(window);
        if (windows.size() > 3) {
            m_pMDIArea->tileSubWindows();
            return true;
        }
        const QRect area = m_pMDIArea->viewport()->rect();
        const int n = static_cast<int>(windows.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* window = windows.at(i);
            window->showNormal();
            const int top = area.height() * i / std::max(n, 1);
            const int bottom = area.height() * (i + 1) / std::max(n, 1);
            window->setGeometry(0, top, area.width(), bottom - top);
        }
        return true;
    }
    case ID_WINDOW_ARRANGE: {
        // Minimised windows in a row along the bottom.
        int x = 0;
        for (QMdiSubWindow* window : m_pMDIArea->subWindowList(QMdiArea::CreationOrder)) {
            if (!window->isMinimized())
                continue;
            window->move(x, m_pMDIArea->viewport()->height() - window->height());
            x += window->width();
        }
        return true;
    }
    default:
        return false;
    }
}

bool CMDIFrameWnd::OnUpdateCommand(CCmdUI& cmdUI) {
    switch (cmdUI.m_nID) {
    case ID_VIEW_TOOLBAR:
        cmdUI.SetCheck(m_pToolBar && !m_pToolBar->isHidden());
        return true;
    case ID_VIEW_STATUS_BAR:
        cmdUI.SetCheck(statusBar() && !statusBar()->isHidden());
        return true;
    case ID_WINDOW_NEW:
        cmdUI.Enable(GetActiveDocument() != nullptr);
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
        cmdUI.Enable(GetActiveChild() != nullptr);
        return true;
    default:
        return false;
    }
}

void CMDIFrameWnd::closeEvent(QCloseEvent* pEvent) {
    if (!m_pManager->SaveAllModified()) {
        pEvent->ignore();
        return;
    }
    m_pManager->CloseAllDocuments();
    pEvent->accept();
}

namespace {

QStringList LocalFiles(const QMimeData* pData) {
    QStringList files;
    if (pData && pData->hasUrls())
        for (const QUrl& url : pData->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    return files;
}

} // namespace

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (!LocalFiles(pEvent->mimeData()).isEmpty())
        pEvent->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* pEvent) {
    const QStringList files = LocalFiles(pEvent->mimeData());
    if (files.isEmpty())
        return;
    pEvent->acceptProposedAction();
    activateWindow();
    OnDropFiles(files);
}

void CMDIFrameWnd::OnDropFiles(const QStringList& files) {
    for (const QString& file : files)
        m_pManager->OpenDocumentFile(file);
}

bool CMDIFrameWnd::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // An open menu keeps its own keys (Space and the letters choose items) even where an
    // item shows such a key as its own (Space: insert an event).
    if (pEvent->type() == QEvent::ShortcutOverride &&
        (qobject_cast<QMenu*>(pWatched) ||
         qobject_cast<QMenu*>(QApplication::activePopupWidget()))) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            pEvent->accept();
            return false;
        }
    }
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Reading the lock keys is a trip to the window system: only a lock key or a
        // modifier (some keyboard layouts toggle Caps Lock with both Shift keys) changes them.
        if (MayToggleLockKeys(*static_cast<QKeyEvent*>(pEvent)))
            m_bIndicatorsDirty = true;
        break;
    case QEvent::WindowActivate:
    case QEvent::ApplicationStateChange:
        // Another application had the keyboard meanwhile.
        m_bIndicatorsDirty = true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}
