// The running application for widget tests: a QApplication on the offscreen platform with
// the editor's Japanese set-up, settings and desktop files in temporary folders, and a
// fixture that starts CZelEditApp in a temporary working folder.
#pragma once

#include "app/ZelEditApp.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class CMainFrame;
class CZelEditDoc;

// $XDG_DATA_HOME and $XDG_CONFIG_HOME of the test program.
QString TestDataHome();
QString TestConfigHome();

// Deletes what was closed (windows go with deleteLater) and handles pending events.
void FlushEvents();

// Handles events until the condition holds or the time (five seconds unless told) has
// passed; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs = 5000);

// Reads a whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the bundled template into the working folder.
    void CopyTemplate();
    // A copy of a bundled song in the working folder, by name; its absolute path.
    QString CopySong(const QString& name, const QString& source = QStringLiteral("example.zel"));
    QString WorkPath(const QString& name) const;

    // Starts the application with the arguments after the program name; messages go to
    // log (answered with log.answer). Returns InitInstance's result.
    bool Start(const QStringList& args = {});
    // Closes the application's windows without asking and ends it.
    void Stop();

    CMainFrame* Frame() const;
    CZelEditDoc* ActiveDoc() const;
    // Runs a command as its menu item would.
    void Command(unsigned nID);
    QStringList Messages() const;

    QTemporaryDir m_work;
    QString m_oldCurrent;
    std::unique_ptr<ScopedMessageLog> m_messages;
    std::unique_ptr<CZelEditApp> m_app;
};
