// The song info dialog: the time base's checks and messages, the comment's line breaks,
// Enter and the focus, and what OK and Cancel do to the header.
#include "dialogs/HeaderInfoDlg.h"
#include "dialogs/DialogAnswers.h"
#include "dialogs/DialogCommands.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kNotInteger = QStringLiteral("ZelEdit: Please enter an integer.");
const QString kOutOfRange = QStringLiteral("ZelEdit: Please enter an integer between 0 and 65535.");

CZelHeader SampleHeader() {
    CZelHeader h;
    h.m_strBuilder = QStringLiteral("作者");
    h.m_strTitle = QStringLiteral("曲名");
    h.m_strComment = QStringLiteral("一行目\r\n二行目");
    h.m_strDevice = QStringLiteral("GM");
    h.m_nTimeBase = 480;
    h.m_nTrack = 4;
    h.m_nOctave = 5;
    h.m_bRhythm = true;
    h.m_nProgram = 17;
    return h;
}

struct TimeBaseRow {
    const char* input;
    int nExpected; // -1: refused
    const QString* message;
};

class TimeBaseTest : public DialogTest, public ::testing::WithParamInterface<TimeBaseRow> {};

TEST_P(TimeBaseTest, IsCheckedOnOk) {
    const TimeBaseRow& r = GetParam();
    CCountingView view;
    auto doc = MakeSong({}, 0, 0, &view);
    doc->m_Header = SampleHeader();
    ASSERT_TRUE(QueueDialogAnswer(
        QStringLiteral("info-dialog:ok;builder=B;timebase=%1").arg(QString::fromUtf8(r.input)),
        nullptr));
    EditSongInfo(*doc, nullptr);
    CZelHeader expected = SampleHeader();
    if (r.nExpected >= 0) {
        expected.m_strBuilder = QStringLiteral("B");
        expected.m_nTimeBase = r.nExpected;
        EXPECT_TRUE(Messages().isEmpty());
    } else {
        // Refused: the dialog stays open after the message, so the answer cancels it and
        // the builder, read before the time base, does not reach the header.
        EXPECT_EQ(Messages(), QStringList{*r.message});
    }
    EXPECT_EQ(doc->m_Header, expected);
    EXPECT_EQ(doc->IsModified(), r.nExpected >= 0);
    EXPECT_EQ(view.m_nUpdates, 0) << "no view shows the header";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeBaseTest,
    ::testing::Values(TimeBaseRow{"480", 480, nullptr}, TimeBaseRow{" 480", 480, nullptr},
                      TimeBaseRow{"480x", 480, nullptr}, TimeBaseRow{"+96", 96, nullptr},
                      TimeBaseRow{"0", 0, nullptr}, TimeBaseRow{"65535", 65535, nullptr},
                      TimeBaseRow{"", -1, &kNotInteger}, TimeBaseRow{"x480", -1, &kNotInteger},
                      TimeBaseRow{"-", -1, &kNotInteger}, TimeBaseRow{"-1", -1, &kOutOfRange},
                      TimeBaseRow{"65536", -1, &kOutOfRange},
                      TimeBaseRow{"99999999999999999999999", -1, &kOutOfRange}));

TEST(ReadIntegerField, ReadsAsTheDialogDoes) {
    EXPECT_EQ(ReadIntegerField(u"\t 12ab"), 12);
    EXPECT_EQ(ReadIntegerField(u"-7"), -7);
    EXPECT_EQ(ReadIntegerField(u"+ 7"), std::nullopt);
    EXPECT_EQ(ReadIntegerField(u"１２"), std::nullopt) << "full-width digits are no digits";
    // Only the first 63 characters are read.
    EXPECT_EQ(ReadIntegerField(QString(62, u' ') + QStringLiteral("5")), 5);
    EXPECT_EQ(ReadIntegerField(QString(63, u' ') + QStringLiteral("5")), std::nullopt);
}

using SongInfoTest = DialogTest;

TEST_F(SongInfoTest, OkCopiesTheFieldsBackAndKeepsTheSoundTest) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    doc->m_Header = SampleHeader();
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=新しい曲;builder=b\\;c;"
                                                 "comment=一\\n二\\n\\n三;device=;timebase=960"),
                                  nullptr));
    EditSongInfo(*doc, nullptr);
    CZelHeader expected = SampleHeader();
    expected.m_strTitle = QStringLiteral("新しい曲");
    expected.m_strBuilder = QStringLiteral("b;c");
    expected.m_strComment = QStringLiteral("一\r\n二\r\n\r\n三");
    expected.m_strDevice = QString();
    expected.m_nTimeBase = 960;
    EXPECT_EQ(doc->m_Header, expected);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongInfoTest, OkWithoutChangesStillMarksModified) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    doc->m_Header = SampleHeader();
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok"), nullptr));
    EditSongInfo(*doc, nullptr);
    EXPECT_EQ(doc->m_Header, SampleHeader());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongInfoTest, CancelChangesNothing) {
    for (const char* answer : {"info-dialog:cancel", static_cast<const char*>(nullptr)}) {
        auto doc = MakeSong({}, 0, 0, nullptr);
        doc->m_Header = SampleHeader();
        if (answer) {
            ASSERT_TRUE(QueueDialogAnswer(QString::fromUtf8(answer), nullptr));
        }
        EditSongInfo(*doc, nullptr);
        EXPECT_EQ(doc->m_Header, SampleHeader());
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(SongInfoTest, ATimeBaseFromTheFileOutsideTheRangeIsShownAndRefused) {
    CHeaderInfoDlg dlg;
    dlg.m_nTimeBase = 70000;
    dlg.UpdateData(false);
    EXPECT_EQ(dlg.TimeBaseField()->text(), QStringLiteral("70000"));
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(Messages(), QStringList{kOutOfRange});
}

class SongInfoWindow : public DialogTest {
protected:
    void Open() {
        m_dlg.m_strBuilder = QStringLiteral("作者");
        m_dlg.m_strTitle = QStringLiteral("曲名");
        m_dlg.m_strComment = QStringLiteral("一行目\r\n二行目");
        m_dlg.m_nTimeBase = 480;
        m_dlg.UpdateData(false);
        m_dlg.OkButton()->setFocus();
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
    }
    CHeaderInfoDlg m_dlg;
};

TEST_F(SongInfoWindow, EnterAtOncePressesOk) {
    Open();
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.OkButton());
    QTest::keyClick(&m_dlg, Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strComment, QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(m_dlg.m_nTimeBase, 480);
}

TEST_F(SongInfoWindow, TheCommentShowsLinesAndEnterStartsANewOne) {
    Open();
    EXPECT_EQ(m_dlg.CommentField()->blockCount(), 2);
    m_dlg.CommentField()->setFocus();
    m_dlg.CommentField()->moveCursor(QTextCursor::End);
    QTest::keyClick(m_dlg.CommentField(), Qt::Key_Return);
    QTest::keyClicks(m_dlg.CommentField(), QStringLiteral("three"));
    EXPECT_TRUE(m_dlg.isVisible()) << "Enter in the comment does not close the dialog";
    QTest::keyClick(m_dlg.TitleField(), Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strComment, QStringLiteral("一行目\r\n二行目\r\nthree"));
}

TEST_F(SongInfoWindow, ARefusedTimeBaseKeepsTheDialogOpenWithTheFieldSelected) {
    Open();
    m_dlg.TimeBaseField()->setText(QStringLiteral("abc"));
    m_dlg.OkButton()->click();
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(Messages(), QStringList{kNotInteger});
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.TimeBaseField());
    EXPECT_EQ(m_dlg.TimeBaseField()->selectedText(), QStringLiteral("abc"));
    m_dlg.reject();
}

TEST_F(SongInfoWindow, LooksAsDesigned) {
    Open();
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("曲情報"));
    EXPECT_EQ(m_dlg.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(m_dlg.CancelButton()->text(), QStringLiteral("キャンセル"));
    QStringList labels;
    for (const QLabel* label : m_dlg.findChildren<QLabel*>()) {
        labels.append(label->text());
        EXPECT_NE(label->buddy(), nullptr);
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("タイトル(&T)"), QStringLiteral("作者(&B)"),
                                   QStringLiteral("コメント(&C)"), QStringLiteral("推奨音源(&D)"),
                                   QStringLiteral("分解能(&T)")}));
    QList<QWidget*> chain;
    for (int i = 0; i < 8; ++i) {
        chain.append(m_dlg.focusWidget());
        QTest::keyClick(m_dlg.focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(chain,
              (QList<QWidget*>{m_dlg.OkButton(), m_dlg.CancelButton(), m_dlg.TitleField(),
                               m_dlg.BuilderField(), m_dlg.CommentField(), m_dlg.DeviceField(),
                               m_dlg.TimeBaseField(), m_dlg.OkButton()}));
    EXPECT_EQ(m_dlg.CommentField()->lineWrapMode(), QPlainTextEdit::NoWrap);
    m_dlg.reject();
}

} // namespace
