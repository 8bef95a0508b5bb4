// CProgressWindow: the window side of CProgress. A job that has run for half a second gets a
// small modal window with the file's name and a bar; a shorter one shows nothing.
#pragma once

#include "platform/Progress.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;

class CProgressWindow : public CProgress {
public:
    // Milliseconds of a steady clock; tests give one of their own.
    using Clock = std::function<qint64()>;
    // How long a job runs before its window shows.
    static constexpr qint64 DELAY_MS = 500;

    explicit CProgressWindow(Clock clock = {});
    ~CProgressWindow() override;
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    void Begin(Job job, const QString& strPathName) override;
    // Once the window shows, it is painted at each step (the other windows too, which would
    // otherwise stand frozen); the user's input and other programs' requests wait.
    void Step(int nDone) override;
    void End() override;

    // The window while it shows, else null.
    QDialog* Window() const { return m_pWindow.get(); }
    // The bar's value while the window shows.
    int Value() const;

private:
    void Show();

    Clock m_clock;
    int m_nDepth = 0;
    qint64 m_nStart = 0;
    Job m_job = OPENING;
    QString m_strPathName;
    int m_nLast = 0;
    std::unique_ptr<QDialog> m_pWindow;
    QProgressBar* m_pBar = nullptr;
};
