// Pictures of both dialogs as a user sees them, for looking at: written as PNGs into
// $ZEL_SCREENSHOT_DIR when it is set (run under Xvfb for the real window system).
#include "dialogs/EventSettingDlg.h"
#include "dialogs/HeaderInfoDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

namespace {

void Save(QWidget& dlg, const QString& name) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QString dir = qEnvironmentVariable("ZEL_SCREENSHOT_DIR");
    QDir().mkpath(dir);
    EXPECT_TRUE(dlg.grab().save(QDir(dir).filePath(name)));
}

TEST(DialogPictures, Save) {
    if (qEnvironmentVariableIsEmpty("ZEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "ZEL_SCREENSHOT_DIR is not set";
    CEventSettingDlg event;
    event.m_nEventType = TYPE_CONTROL;
    event.m_nEventIndex = 7;
    event.m_strEventValue = QStringLiteral("100");
    event.OnInitDialog();
    Save(event, QStringLiteral("event-dialog.png"));
    event.m_nEventType = TYPE_KERNEL;
    event.m_nEventIndex = 3;
    event.m_strEventValue = QStringLiteral("5");
    event.OnInitDialog();
    Save(event, QStringLiteral("event-dialog-program.png"));

    CHeaderInfoDlg info;
    info.m_strTitle = QStringLiteral("きらきら星");
    info.m_strBuilder = QStringLiteral("Quennet");
    info.m_strComment = QStringLiteral("フランス民謡\r\n変奏曲の主題による練習曲です。");
    info.m_strDevice = QStringLiteral("GM");
    info.m_nTimeBase = 480;
    info.UpdateData(false);
    Save(info, QStringLiteral("info-dialog.png"));
}

} // namespace
