// The progress window of long opens and saves.
#include "platform/qt/shell/ProgressWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CProgressWindow::CProgressWindow(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

CProgressWindow::~CProgressWindow() = default;

void CProgressWindow::Begin(Job job, const QString& strPathName) {
    if (m_nDepth++ > 0)
        return;
    m_job = job;
    m_strPathName = strPathName;
    m_nStart = m_clock();
    m_nLast = 0;
}

void CProgressWindow::Step(int nDone) {
    if (m_nDepth == 0 || nDone < m_nLast)
        return;
    m_nLast = nDone;
    if (!m_pWindow) {
        if (m_clock() - m_nStart < DELAY_MS || nDone >= STEPS)
            return;
        Show();
    }
    m_pBar->setValue(nDone);
    // Input waits: a click could close the window of the song being saved, a key edit it. So
    // do the files another start hands over (they open after this one).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void CProgressWindow::End() {
    if (m_nDepth == 0 || --m_nDepth > 0)
        return;
    m_pWindow.reset();
    m_pBar = nullptr;
}

int CProgressWindow::Value() const {
    return m_pBar ? m_pBar->value() : -1;
}

void CProgressWindow::Show() {
    m_pWindow = std::make_unique<QDialog>(QApplication::activeWindow());
    m_pWindow->setObjectName(QStringLiteral("progress"));
    m_pWindow->setWindowTitle(QStringLiteral("ZelEdit"));
    // No close button: the job cannot be stopped half way.
    m_pWindow->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_pWindow->setWindowModality(Qt::ApplicationModal);
    const QString name = QFileInfo(m_strPathName).fileName();
    auto* label = new QLabel(m_job == OPENING ? QStringLiteral("%1 を開いています...").arg(name)
                                              : QStringLiteral("%1 を保存しています...").arg(name),
                             m_pWindow.get());
    label->setToolTip(QDir::toNativeSeparators(m_strPathName));
    m_pBar = new QProgressBar(m_pWindow.get());
    m_pBar->setRange(0, STEPS);
    m_pBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(m_pWindow.get());
    layout->addWidget(label);
    layout->addWidget(m_pBar);
    m_pWindow->setMinimumWidth(320);
    m_pWindow->show();
}
