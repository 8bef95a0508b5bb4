// zeltool edit FILE [--size WxH] [--script SCRIPT] [-o OUT] [ACTION...]: a headless editing
// session. The song opens in the editor's own windows (main window, song window, view), the
// actions arrive as the window system delivers keys and the pointer, through the same
// accelerators, command routing and handlers, and the song comes out as JSON.
//
// Only Qt's public API drives the windows: a key goes to the focus widget with
// QCoreApplication::sendEvent, and QApplication tries a key press that does not come from the
// window system on the shortcut map first, as it does for a typed key; the pointer goes to the
// window as the window system hands it over, and the session makes the double-click itself
// (the window system's part). The application's idea of the keyboard and buttons
// (QGuiApplication::keyboardModifiers, mouseButtons) follows only real input: the view takes the
// modifiers from the key being handled, and the pointer actions come with none held.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/EditActions.h"
#include "tools/zeltool/EnglishTexts.h"
#include "tools/zeltool/SongFile.h"

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "app/ZelEditApp.h"
#include "document/ZelEditDoc.h"
#include "platform/Clipboard.h"
#include "platform/DocManager.h"
#include "platform/MessageBox.h"
#include "resources/ResourceIds.h"
#include "tools/answers/DialogAnswers.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

namespace {

const char16_t kUsage[] =
    u"usage: zeltool edit FILE [--size WxH] [--script SCRIPT] [-o OUT] [ACTION...]\n";

// The message of the dialogs' answer reader without the action it names first: ours names
// the action already.
QString WithoutAction(const QString& strAction, QString strError) {
    if (strError.startsWith(strAction + QStringLiteral(": ")))
        strError.remove(0, strAction.size() + 2);
    return strError;
}

// Checks a dialog's answer (event-dialog:..., info-dialog:...) without queuing it.
bool CheckDialogAnswer(const QString& strAction, QString* pError) {
    if (ParseDialogAnswer(strAction, nullptr, pError))
        return true;
    *pError = WithoutAction(strAction, *pError);
    return false;
}

// Queues the answer for the next dialog that opens.
bool AnswerNextDialog(const QString& strAction, QString* pError) {
    if (QueueDialogAnswer(strAction, pError))
        return true;
    *pError = WithoutAction(strAction, *pError);
    return false;
}

// Message boxes shown during the session: their texts are kept, and each is answered as a
// user pressing its default button would (OK, or Yes).
class MessageRecorder {
public:
    MessageRecorder() {
        m_previous =
            SetMessageBoxHook([this](const QString& strText, const QString&, unsigned nType) {
                m_texts.append(strText);
                m_informative.append(MessageBoxInformativeText());
                switch (nType & MB_TYPEMASK) {
                case MB_YESNO:
                case MB_YESNOCANCEL:
                    return IDYES;
                default:
                    return IDOK;
                }
            });
    }
    ~MessageRecorder() { SetMessageBoxHook(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const QStringList& Texts() const { return m_texts; }
    // The informative text under each, "" for a box without one.
    const QStringList& Informative() const { return m_informative; }

private:
    MessageBoxHook m_previous;
    QStringList m_texts;
    QStringList m_informative;
};

// The session's song. Its Save (Ctrl+S, the menu) goes through the writer like the editor's
// but keeps the bytes: a run writes nothing but OUT, and that only when it succeeds.
class CSessionDoc : public CZelEditDoc {
public:
    // pbRejected learns that a file was refused for its missing magic (the document that
    // knew it is gone by then).
    explicit CSessionDoc(bool* pbRejected) : m_pbRejected(pbRejected) {}
    bool OnOpenDocument(const QString& strPathName) override {
        const bool bOpened = CZelEditDoc::OnOpenDocument(strPathName);
        *m_pbRejected = !bOpened && !WasAccepted();
        return bOpened;
    }
    bool OnSaveDocument(const QString& strPathName) override {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            CArchive ar(&buffer, CArchive::store, strPathName);
            Serialize(ar);
        } catch (const CFileException& e) {
            ReportFileError(e, AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
        SetModifiedFlag(false);
        return true;
    }
    // The editor's Save to a file of its own.
    bool SaveToFile(const QString& strPathName) { return CDocument::OnSaveDocument(strPathName); }

private:
    bool* m_pbRejected;
};

// A dialog that opens during the replay is cancelled, as nothing can answer it: a modal
// dialog would otherwise wait for a user who never comes.
class DialogCanceller : public QObject {
public:
    DialogCanceller() { qApp->installEventFilter(this); }
    ~DialogCanceller() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(pWatched); dialog && dialog->isWindow()) {
                const QPointer<QDialog> target(dialog);
                QTimer::singleShot(0, dialog, [target]() {
                    if (target && target->isVisible())
                        target->reject();
                });
            }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// Asks for the window to be made active and waits until it is, five seconds at most: keys
// reach the window's shortcuts only while it is the active window.
bool WaitUntilActive(QWidget* pWidget) {
    QWindow* window = pWidget->windowHandle();
    if (!window)
        return false;
    window->requestActivate();
    const QDeadlineTimer deadline(5000);
    while (!window->isActive() && !deadline.hasExpired()) {
        QEventLoop loop;
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return window->isActive();
}

QJsonObject ScrollJson(const SCROLLINFO& si) {
    return QJsonObject{{QStringLiteral("min"), si.nMin},
                       {QStringLiteral("max"), si.nMax},
                       {QStringLiteral("page"), si.nPage},
                       {QStringLiteral("pos"), si.nPos}};
}

class EditSession {
public:
    EditSession();
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // Opens the song in its window. On failure the exit code and the reason.
    bool Open(const QString& strPath, int* pExitCode, QString* pError);
    // Makes the active view's client area exactly size.
    bool SetClientSize(QSize size, QString* pError);
    // Replays one action and lets the window handle what it caused.
    bool Run(const EditAction& action, QString* pError);
    // The song, the view and the session after a last paint.
    QJsonObject Result();
    bool SaveTo(const QString& strPath, QString* pError);

private:
    // Lets the windows handle everything pending, paints included, as between a user's
    // actions, and brings the menus and buttons up to date as the idle editor does.
    void Settle();
    CChildFrame* ActiveFrame() const;
    CZelEditView* ActiveView() const;
    bool SongIsOpen() const;
    void SendKey(const KeyStroke& stroke);
    void SendMouse(QEvent::Type type, Qt::MouseButton button, QPoint client,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void SendWheel(int nDelta, bool bRight);

    QTemporaryDir m_settingsDir;
    MessageRecorder m_messages;
    // The dialogs take the queued answers (dialog actions) or are cancelled.
    ScopedDialogAnswering m_answering;
    CMemoryClipboard m_clipboard;
    DialogCanceller m_dialogCanceller;
    std::unique_ptr<CDocManager> m_pManager;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    CSessionDoc* m_pDoc = nullptr;
    bool m_bRejected = false; // the song file was refused: it does not begin with the magic
    Qt::MouseButtons m_buttons;
};

EditSession::EditSession() {
    // The session reads and writes none of the user's settings: whatever asks for them
    // finds an empty place that goes away with the run.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_settingsDir.path());
    AfxSetClipboard(&m_clipboard);

    m_pManager =
        MakeSongDocManager([this]() { return std::make_unique<CSessionDoc>(&m_bRejected); });
    // No file dialog can be answered: Open and Save As are cancelled.
    m_pManager->SetFileNamePrompt([](QString&, bool) { return false; });
    m_pMainFrame = std::make_unique<CMainFrame>(m_pManager.get());
}

EditSession::~EditSession() {
    m_pMainFrame.reset();
    m_pManager.reset();
    AfxSetClipboard(nullptr);
}

bool EditSession::Open(const QString& strPath, int* pExitCode, QString* pError) {
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME)) {
        *pExitCode = 2;
        *pError = QStringLiteral("the main window could not be made");
        return false;
    }
    m_pMainFrame->show();
    m_pMainFrame->activateWindow();
    static_cast<void>(WaitUntilActive(m_pMainFrame.get()));
    Settle();

    CDocument* doc = nullptr;
    {
        // A file that cannot be opened is zeltool's error, told in English.
        const ScopedEnglishTexts english;
        doc = m_pManager->OpenDocumentFile(strPath);
    }
    Settle();
    if (m_bRejected) {
        *pExitCode = 1;
        *pError = QStringLiteral("not a song file (it does not begin with \"TZEL;\"); "
                                 "nothing written");
        return false;
    }
    if (!doc) {
        *pExitCode = 2;
        *pError = m_messages.Texts().isEmpty() ? QStringLiteral("cannot be read")
                                               : m_messages.Texts().constLast();
        return false;
    }
    m_pDoc = static_cast<CSessionDoc*>(doc);
    if (!ActiveView() || QApplication::activeWindow() != m_pMainFrame.get()) {
        *pExitCode = 2;
        *pError = QStringLiteral("the song window could not be made active");
        return false;
    }
    return true;
}

void EditSession::Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandUI();
}

CChildFrame* EditSession::ActiveFrame() const {
    return qobject_cast<CChildFrame*>(m_pMainFrame->GetActiveChild());
}

CZelEditView* EditSession::ActiveView() const {
    CChildFrame* frame = ActiveFrame();
    return frame ? frame->GetActiveZelView() : nullptr;
}

bool EditSession::SongIsOpen() const {
    const std::vector<CDocument*> docs = m_pManager->GetDocuments();
    return std::find(docs.begin(), docs.end(), m_pDoc) != docs.end() && ActiveView();
}

bool EditSession::SetClientSize(QSize size, QString* pError) {
    CChildFrame* frame = ActiveFrame();
    CZelEditView* view = ActiveView();
    if (!frame || !view) {
        *pError = QStringLiteral("no song window");
        return false;
    }
    if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
    // The song window grows or shrinks by what the client area lacks or has too much, and the
    // main window holds all of it, so that every pixel of the view is painted.
    QSize have;
    for (int attempt = 0; attempt < 8; ++attempt) {
        Settle();
        const CRect rc = view->GetClientRect();
        have = QSize(rc.Width(), rc.Height());
        if (have == size)
            return true;
        frame->move(0, 0);
        frame->resize(frame->size() + (size - have));
        const QSize area = m_pMainFrame->GetMDIArea()->viewport()->size();
        const QSize lack = (frame->size() - area).expandedTo(QSize(0, 0));
        if (!lack.isNull())
            m_pMainFrame->resize(m_pMainFrame->size() + lack);
    }
    *pError = QStringLiteral("the view's client area cannot be made %1x%2 (it stays %3x%4)")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(have.width())
                  .arg(have.height());
    return false;
}

void EditSession::SendKey(const KeyStroke& stroke) {
    // Each key goes where the window system's would: to the focus widget, or the active window.
    auto send = [this](QEvent::Type type, int nKey, Qt::KeyboardModifiers modifiers,
                       const QString& strText = QString()) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            target = m_pMainFrame.get();
        QKeyEvent event(type, nKey, modifiers, strText);
        QCoreApplication::sendEvent(target, &event);
    };
    // The modifier keys go down before the key and up after it, each a key of its own.
    const std::pair<Qt::KeyboardModifier, int> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt},
    };
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, key] : kModifierKeys) {
        if (stroke.m_modifiers & modifier) {
            send(QEvent::KeyPress, key, held);
            held |= modifier;
            Settle();
        }
    }
    send(QEvent::KeyPress, stroke.m_nKey, held, stroke.m_strText);
    Settle();
    send(QEvent::KeyRelease, stroke.m_nKey, held, stroke.m_strText);
    // A release carries the state after it.
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
        if (stroke.m_modifiers & it->first) {
            held &= ~Qt::KeyboardModifiers(it->first);
            send(QEvent::KeyRelease, it->second, held);
        }
    }
    Settle();
}

// The pointer actions come with the keys they name held (none by default), whatever the
// keyboard state of the application says.
constexpr Qt::KeyboardModifiers kNoKeysHeld = Qt::NoModifier;

void EditSession::SendMouse(QEvent::Type type, Qt::MouseButton button, QPoint client,
                            Qt::KeyboardModifiers modifiers) {
    CZelEditView* view = ActiveView();
    QWidget* top = view->window();
    QWindow* window = top->windowHandle();
    const QPoint local = view->mapTo(top, client);
    if (type == QEvent::MouseButtonRelease && !(m_buttons & button)) {
        // A release whose press went to another window (a dialog that a double-click closed):
        // the window system has no press to pair it with, and it reaches the view as it is.
        QMouseEvent release(type, QPointF(client), QPointF(local), QPointF(top->mapToGlobal(local)),
                            button, m_buttons, modifiers);
        QCoreApplication::sendEvent(view, &release);
        return;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        m_buttons |= button;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons &= ~Qt::MouseButtons(button);
    // The window finds the widget under the pointer, or the one that holds the pressed button.
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(top->mapToGlobal(local)),
                      button, m_buttons, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

void EditSession::SendWheel(int nDelta, bool bRight) {
    CZelEditView* view = ActiveView();
    const CRect rc = view->GetClientRect();
    const QPoint pos(rc.Width() / 2, rc.Height() / 2);
    QWheelEvent wheel(QPointF(pos), QPointF(view->mapToGlobal(pos)), QPoint(), QPoint(0, nDelta),
                      bRight ? Qt::RightButton : m_buttons, kNoKeysHeld, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
}

bool EditSession::Run(const EditAction& action, QString* pError) {
    if (!SongIsOpen()) {
        *pError = QStringLiteral("the song window has been closed");
        return false;
    }
    switch (action.m_kind) {
    case EditAction::Key:
    case EditAction::Type:
        for (const KeyStroke& stroke : action.m_keys) {
            SendKey(stroke);
            if (!SongIsOpen())
                break;
        }
        break;
    case EditAction::Press:
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, action.m_point, action.m_modifiers);
        break;
    case EditAction::Move:
        SendMouse(QEvent::MouseMove, Qt::NoButton, action.m_point, action.m_modifiers);
        break;
    case EditAction::Release:
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, action.m_point, action.m_modifiers);
        break;
    case EditAction::Click:
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, action.m_point, action.m_modifiers);
        Settle();
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, action.m_point, action.m_modifiers);
        break;
    case EditAction::DblClick:
    case EditAction::RDblClick: {
        // Two clicks in quick succession: the second press comes with a double-click, as the
        // window system makes it.
        const Qt::MouseButton button =
            action.m_kind == EditAction::DblClick ? Qt::LeftButton : Qt::RightButton;
        SendMouse(QEvent::MouseButtonPress, button, action.m_point, action.m_modifiers);
        Settle();
        SendMouse(QEvent::MouseButtonRelease, button, action.m_point, action.m_modifiers);
        Settle();
        SendMouse(QEvent::MouseButtonPress, button, action.m_point, action.m_modifiers);
        SendMouse(QEvent::MouseButtonDblClick, button, action.m_point, action.m_modifiers);
        Settle();
        SendMouse(QEvent::MouseButtonRelease, button, action.m_point, action.m_modifiers);
        break;
    }
    case EditAction::Wheel:
        SendWheel(action.m_nValue, action.m_bRight);
        break;
    case EditAction::HScroll:
        ActiveView()->Core().OnHScroll(action.m_nValue, action.m_nPos);
        break;
    case EditAction::VScroll:
        ActiveView()->Core().OnVScroll(action.m_nValue, action.m_nPos);
        break;
    case EditAction::Command:
        m_pMainFrame->OnCmdMsg(static_cast<unsigned>(action.m_nValue));
        break;
    case EditAction::Clipboard:
        AfxGetClipboard().PutText(action.m_strText);
        break;
    case EditAction::Resize:
        Settle();
        return SetClientSize(action.m_size, pError);
    case EditAction::DialogAnswer:
        return AnswerNextDialog(action.m_strText, pError);
    }
    Settle();
    // What went wrong while a dialog took its answer (a number its list has no row for, an
    // answer meant for the other dialog) makes the answer a bad action.
    if (const QStringList problems = TakeDialogAnswerProblems(); !problems.isEmpty()) {
        *pError = problems.join(QStringLiteral("; "));
        return false;
    }
    if (!SongIsOpen()) {
        *pError = QStringLiteral("it closed the song window");
        return false;
    }
    return true;
}

QJsonObject EditSession::Result() {
    Settle();
    CZelEditView* view = ActiveView();
    // The scroll bars' records are set at paint: the view is painted once more, whole.
    view->repaint();
    QJsonObject root = SongJson(*m_pDoc, m_pDoc->WasAccepted());
    root.insert(QStringLiteral("anchor"), m_pDoc->m_nAnchorCol);
    root.insert(QStringLiteral("anchorTrack"), m_pDoc->m_nAnchorTrack);
    root.insert(QStringLiteral("firstCol"), view->Core().ScrollState().FirstCol());
    root.insert(QStringLiteral("firstTrack"), view->Core().ScrollState().FirstTrack());
    root.insert(QStringLiteral("hScroll"), ScrollJson(view->GetViewScrollInfo(SB_HORZ)));
    root.insert(QStringLiteral("vScroll"), ScrollJson(view->GetViewScrollInfo(SB_VERT)));
    root.insert(QStringLiteral("modified"), m_pDoc->IsModified());
    // The status bar as it shows: the cursor's readout, and the message pane's text.
    root.insert(QStringLiteral("status"), m_pMainFrame->m_wndReadout->text());
    const std::optional<QString> clip = AfxGetClipboard().GetText();
    root.insert(QStringLiteral("clipboard"), clip ? QJsonValue(*clip) : QJsonValue());
    root.insert(QStringLiteral("messages"), QJsonArray::fromStringList(m_messages.Texts()));
    root.insert(QStringLiteral("messageDetails"),
                QJsonArray::fromStringList(m_messages.Informative()));
    return root;
}

bool EditSession::SaveTo(const QString& strPath, QString* pError) {
    const qsizetype nBefore = m_messages.Texts().size();
    const ScopedEnglishTexts english;
    if (m_pDoc->SaveToFile(strPath))
        return true;
    *pError = m_messages.Texts().size() > nBefore ? m_messages.Texts().constLast()
                                                  : QStringLiteral("cannot write %1").arg(strPath);
    return false;
}

// The lines of a script: one action a line; empty lines and "#" comments are skipped.
bool ReadScript(const QString& strPath, std::vector<std::pair<QString, QString>>* pActions,
                QString* pError) {
    QFile file;
    const bool bOpened = strPath == u"-"
                             ? file.open(stdin, QIODevice::ReadOnly)
                             : (file.setFileName(strPath), file.open(QIODevice::ReadOnly));
    if (!bOpened) {
        *pError = QStringLiteral("cannot read the script %1: %2").arg(strPath, file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        pActions->emplace_back(line, QStringLiteral(" (script line %1)").arg(i + 1));
    }
    return true;
}

} // namespace

int RunEdit(const QStringList& args) {
    QString input, output, script;
    QSize size(800, 480);
    std::vector<std::pair<QString, QString>> sources; // action, where it was written
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool bValue =
            arg == u"-o" || arg == u"--output" || arg == u"--size" || arg == u"--script";
        if (bValue && i + 1 >= args.size()) {
            Err(QStringLiteral("zeltool edit: %1 needs a value\n").arg(arg));
            return 2;
        }
        if (arg == u"-o" || arg == u"--output") {
            output = args[++i];
        } else if (arg == u"--size") {
            QString error;
            if (!ParseClientSize(args[++i], &size, &error)) {
                Err(QStringLiteral("zeltool edit: --size: %1\n").arg(error));
                return 2;
            }
        } else if (arg == u"--script") {
            script = args[++i];
        } else if (arg.startsWith(u'-') && arg != u"-") {
            Err(QStringLiteral("zeltool edit: unknown option %1\n").arg(arg));
            return 2;
        } else if (input.isEmpty()) {
            input = arg;
        } else {
            sources.emplace_back(arg, QString());
        }
    }
    if (input.isEmpty()) {
        Err(QString::fromUtf16(kUsage));
        return 2;
    }
    if (!script.isEmpty()) {
        QString error;
        if (!ReadScript(script, &sources, &error)) {
            Err(QStringLiteral("zeltool edit: %1\n").arg(error));
            return 2;
        }
    }

    // Every action is read before the song opens: a mistake anywhere stops the run early.
    std::vector<EditAction> actions;
    for (std::size_t n = 0; n < sources.size(); ++n) {
        const auto& [text, origin] = sources[n];
        EditAction action;
        QString error;
        if (!ParseEditAction(text, &action, &error) ||
            (action.m_kind == EditAction::DialogAnswer && !CheckDialogAnswer(text, &error))) {
            Err(QStringLiteral("zeltool edit: action %1 \"%2\"%3: %4\n")
                    .arg(n + 1)
                    .arg(text, origin, error));
            return 2;
        }
        action.m_strOrigin = origin;
        actions.push_back(std::move(action));
    }

    CZelEditApp::InitApplication(*qApp);
    EditSession session;
    int nExitCode = 0;
    QString error;
    if (!session.Open(input, &nExitCode, &error)) {
        Err(QStringLiteral("zeltool edit: %1: %2\n").arg(input, error));
        return nExitCode;
    }
    if (!session.SetClientSize(size, &error)) {
        Err(QStringLiteral("zeltool edit: --size: %1\n").arg(error));
        return 2;
    }
    for (std::size_t n = 0; n < actions.size(); ++n) {
        if (!session.Run(actions[n], &error)) {
            Err(QStringLiteral("zeltool edit: action %1 \"%2\"%3: %4; nothing written\n")
                    .arg(n + 1)
                    .arg(actions[n].m_strSource, actions[n].m_strOrigin, error));
            return 2;
        }
    }
    const QJsonObject result = session.Result();
    if (!output.isEmpty() && !session.SaveTo(output, &error)) {
        Err(QStringLiteral("zeltool edit: %1\n").arg(error));
        return 2;
    }
    error = WriteOutput(QString(), QJsonDocument(result).toJson(QJsonDocument::Indented));
    if (!error.isEmpty()) {
        Err(QStringLiteral("zeltool edit: %1\n").arg(error));
        return 2;
    }
    return 0;
}
