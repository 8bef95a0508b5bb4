// The song info dialog: the time base's checks and messages, the comment's line breaks,
// Enter and the focus, and what OK and Cancel do to the header.
#include "dialogs/HeaderInfoDlg.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/DialogUnits.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tools/answers/DialogAnswers.h"

#include "document/EventEdits.h"
#include "format/ZelReader.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

namespace {

const QString kNotInteger = QStringLiteral("ZelEdit: 整数を入力してください。");
const QString kOutOfRange = QStringLiteral("ZelEdit: 0 から 65535 までの整数を入力してください。");

// The track, octave, rhythm and program have no field in the dialog. They are filled here so that
// comparing whole headers shows that an OK leaves them untouched.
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
    // Read only for refused rows, so the accepted ones leave it null.
    const QString* message;
};

class TimeBaseTest : public DialogTest, public ::testing::WithParamInterface<TimeBaseRow> {};

TEST_P(TimeBaseTest, IsCheckedOnOk) {
    const TimeBaseRow& r = GetParam();
    CCountingView view;
    auto doc = MakeSong({}, 0, 0, &view);
    doc->m_Header = SampleHeader();
    // The builder is changed along with the time base, so a refusal can be seen to hold back the
    // other fields as well.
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
    // An accepted value marks the song modified even when it equals the old one, as with "480"
    // over 480.
    EXPECT_EQ(doc->IsModified(), r.nExpected >= 0);
    EXPECT_EQ(view.m_nUpdates, 0) << "no view shows the header";
}

// Blanks and a plus sign in front are accepted and reading stops at the first other character, so
// "480x" gives 480. Without a digit, as in "" or "-", the text is no integer. "-1" and "65536" are
// integers outside the range, and so is a number too long for any integer type.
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
    // The digits must follow the sign directly, so the blank between them leaves nothing to read.
    EXPECT_EQ(ReadIntegerField(u"+ 7"), std::nullopt);
    EXPECT_EQ(ReadIntegerField(u"１２"), std::nullopt) << "full-width digits are no digits";
    // Only the first 63 characters are read.
    EXPECT_EQ(ReadIntegerField(QString(62, u' ') + QStringLiteral("5")), 5);
    // The digit is character 64 here and is cut off, leaving only blanks. One blank fewer makes it
    // character 63, which is still read.
    EXPECT_EQ(ReadIntegerField(QString(63, u' ') + QStringLiteral("5")), std::nullopt);
}

using SongInfoTest = DialogTest;

TEST_F(SongInfoTest, OkCopiesTheFieldsBackAndKeepsTheSoundTest) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    doc->m_Header = SampleHeader();
    // In an answer "\;" stands for a semicolon inside a text, since a bare one ends the field, and
    // "\n" stands for a line break. "device=" with nothing after it empties the field, while a
    // field that is not named keeps its text.
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=新しい曲;builder=b\\;c;"
                                                 "comment=一\\n二\\n\\n三;device=;timebase=960"),
                                  nullptr));
    EditSongInfo(*doc, nullptr);
    CZelHeader expected = SampleHeader();
    expected.m_strTitle = QStringLiteral("新しい曲");
    expected.m_strBuilder = QStringLiteral("b;c");
    // The comment's line breaks are stored as carriage return and line feed, and the empty line
    // between them is kept.
    expected.m_strComment = QStringLiteral("一\r\n二\r\n\r\n三");
    expected.m_strDevice = QString();
    expected.m_nTimeBase = 960;
    EXPECT_EQ(doc->m_Header, expected);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongInfoTest, OkWithoutChangesLeavesTheSongUnmodified) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    doc->m_Header = SampleHeader();
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok"), nullptr));
    EditSongInfo(*doc, nullptr);
    EXPECT_EQ(doc->m_Header, SampleHeader());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->CanUndo());
}

// A real change is one step: undo gives the header back and the song its file's state,
// redo the change and the flag.
TEST_F(SongInfoTest, OkWithAChangeIsOneStepOfTheHistory) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    doc->m_Header = SampleHeader();
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=New;timebase=96"), nullptr));
    EditSongInfo(*doc, nullptr);
    CZelHeader changed = SampleHeader();
    changed.m_strTitle = QStringLiteral("New");
    changed.m_nTimeBase = 96;
    EXPECT_EQ(doc->m_Header, changed);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo();
    EXPECT_EQ(doc->m_Header, SampleHeader());
    EXPECT_FALSE(doc->IsModified());
    doc->Redo();
    EXPECT_EQ(doc->m_Header, changed);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongInfoTest, CancelChangesNothing) {
    // A null answer queues nothing, which must end like a cancel. The cast gives both entries of
    // the list the same type.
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

// The file writes a line break of the comment as the four characters "\r\n": typed as they
// stand they would come back as a line break after save and reopen. OK refuses them; every
// comment it takes reads back as it was.
TEST_F(SongInfoTest, ACommentOnlyTakesWhatReadsBackTheSame) {
    const QString kEscapeMessage =
        QStringLiteral("ZelEdit: コメントに「\\r\\n」の 4 文字は書けません。ファイルではこの 4 "
                       "文字が改行を表すため、保存して開き直すと改行に変わります。改行は Enter "
                       "キーで入力してください。");
    const struct {
        const char* answer; // the comment field of the answer (\\ a backslash, \n a line break)
        const char16_t* comment; // what the header then holds; null: refused
    } cases[] = {
        {"a\\\\r\\\\nb", nullptr},
        {"\\\\r\\\\n", nullptr},
        {"one\\ntwo \\\\r\\\\n", nullptr},
        {"a\\\\rb", u"a\\rb"},
        {"a\\\\n", u"a\\n"},
        {"a\\\\r\\n\\\\n", u"a\\r\r\n\\n"}, // a line break between the halves
        {"a\\\\\\nb", u"a\\\r\nb"},         // a backslash before a line break
        {"c:\\\\temp", u"c:\\temp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_messages.log.entries.clear();
        auto doc = MakeSong({}, 0, 0, nullptr);
        doc->m_Header = SampleHeader();
        ASSERT_TRUE(QueueDialogAnswer(
            QStringLiteral("info-dialog:ok;comment=") + QString::fromUtf8(c.answer), nullptr));
        EditSongInfo(*doc, nullptr);
        if (!c.comment) {
            EXPECT_EQ(Messages(), QStringList{kEscapeMessage});
            EXPECT_EQ(doc->m_Header, SampleHeader());
            EXPECT_FALSE(doc->IsModified());
            continue;
        }
        EXPECT_TRUE(Messages().isEmpty());
        EXPECT_EQ(doc->m_Header.m_strComment, QString::fromUtf16(c.comment));
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        CArchive out(&file, CArchive::store);
        doc->Serialize(out);
        CZelHeader header;
        CZelCode code;
        ASSERT_TRUE(LoadSongBytes(file.data(), header, code));
        EXPECT_EQ(header.m_strComment, doc->m_Header.m_strComment);
    }
}

TEST_F(SongInfoTest, ATimeBaseFromTheFileOutsideTheRangeIsShownAndRefused) {
    CHeaderInfoDlg dlg;
    dlg.m_nTimeBase = 70000;
    // Filling the controls does not check the range, so 70000 is shown as it is. The check comes
    // when the field is read back, and it refuses a value the user never touched.
    dlg.UpdateData(false);
    EXPECT_EQ(dlg.TimeBaseField()->text(), QStringLiteral("70000"));
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(Messages(), QStringList{kOutOfRange});
}

// A comment of megabytes would take seconds to lay out: the field shows its start, read-only,
// and OK keeps it as it was, whatever else changes; a comment of the largest size still
// opens whole and editable.
TEST_F(SongInfoTest, AHugeCommentIsShownInPartAndKept) {
    auto doc = MakeSong({}, 0, 0, nullptr);
    const QString huge = QStringLiteral("first\r\n") + QString(10'000'000, u'c');
    doc->m_Header.m_strComment = huge;
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=T"), nullptr));
    EditSongInfo(*doc, nullptr);
    EXPECT_EQ(doc->m_Header.m_strTitle, QStringLiteral("T"));
    EXPECT_EQ(doc->m_Header.m_strComment, huge);

    CHeaderInfoDlg dlg;
    dlg.m_strComment = huge;
    dlg.UpdateData(false);
    EXPECT_TRUE(dlg.CommentField()->isReadOnly());
    const QString shown = dlg.CommentField()->toPlainText();
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("（コメントが長すぎるため、最初の 100000 文字だけを表示しています。\n"
                       "このダイアログでは変更できません。）\n\nfirst\ncccc")));
    EXPECT_LT(shown.size(), COMMENT_FIELD_MAX + 200);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strComment, huge);

    dlg.m_strComment = QString(COMMENT_FIELD_MAX, u'c');
    dlg.UpdateData(false);
    EXPECT_FALSE(dlg.CommentField()->isReadOnly());
    dlg.CommentField()->setPlainText(QStringLiteral("new"));
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strComment, QStringLiteral("new"));
}

// A line break pasted into a single-line field would put a line of its own into the file's
// header ("0=..." read as track 0), a NUL would end the file's text: both go on OK, and the
// song written and read back keeps its header and tracks.
TEST_F(SongInfoTest, PastedLineBreaksAndNulsDoNotReachTheFile) {
    auto doc = MakeSong({QStringLiteral("[%1]ab")}, 0, 0, nullptr);
    CHeaderInfoDlg dlg;
    const CSongInfo before = SongInfoOf(*doc);
    dlg.m_strTitle = before.strTitle;
    dlg.UpdateData(false);
    dlg.TitleField()->setText(QStringLiteral("x\n0=[%8]xyz"));
    dlg.BuilderField()->setText(QStringLiteral("a\r\nb") + QChar(u'\0') + u'c');
    dlg.DeviceField()->setText(QChar(u'\0') + QStringLiteral("GM\r"));
    dlg.CommentField()->setPlainText(QStringLiteral("one\ntwo") + QChar(u'\0') + u'!');
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strTitle, QStringLiteral("x0=[%8]xyz"));
    EXPECT_EQ(dlg.m_strBuilder, QStringLiteral("abc"));
    EXPECT_EQ(dlg.m_strDevice, QStringLiteral("GM"));
    EXPECT_EQ(dlg.m_strComment, QStringLiteral("one\r\ntwo!"));
    EXPECT_TRUE(Messages().isEmpty());

    ApplySongInfo(*doc, {dlg.m_strBuilder, dlg.m_strComment, dlg.m_strDevice, dlg.m_nTimeBase,
                         dlg.m_strTitle});
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    CArchive out(&file, CArchive::store);
    doc->Serialize(out);
    CZelHeader header;
    CZelCode code;
    ASSERT_TRUE(LoadSongBytes(file.data(), header, code));
    code.AlignAll(); // as the document opens it
    EXPECT_EQ(header, doc->m_Header);
    EXPECT_EQ(TrackText(code, 0), QStringLiteral("[%1]ab"));
}

// Qt cuts a line field at 32,767 characters unless told otherwise.
TEST_F(SongInfoTest, LongTextsSurviveAnOkWithoutChanges) {
    const QString long1(40000, u'a');
    // Longer than 65,535 characters as well, so a 16-bit length anywhere on the way would show.
    const QString long2(70000, u'\u6b4c');
    CHeaderInfoDlg dlg;
    dlg.m_strTitle = long1;
    dlg.m_strBuilder = long2;
    dlg.m_strDevice = long1 + u'd';
    dlg.m_strComment = long2 + QStringLiteral("\r\n") + long1;
    dlg.UpdateData(false);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strTitle, long1);
    EXPECT_EQ(dlg.m_strBuilder, long2);
    EXPECT_EQ(dlg.m_strDevice, long1 + u'd');
    EXPECT_EQ(dlg.m_strComment, long2 + QStringLiteral("\r\n") + long1);
}

class SongInfoWindow : public DialogTest {
protected:
    void Open() {
        m_dlg.m_strBuilder = QStringLiteral("作者");
        m_dlg.m_strTitle = QStringLiteral("曲名");
        m_dlg.m_strComment = QStringLiteral("一行目\r\n二行目");
        m_dlg.m_nTimeBase = 480;
        m_dlg.OnInitDialog();
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
    }
    CHeaderInfoDlg m_dlg;
};

TEST_F(SongInfoWindow, EnterAtOncePressesOk) {
    Open();
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.TitleField());
    QTest::keyClick(&m_dlg, Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strComment, QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(m_dlg.m_nTimeBase, 480);
}

TEST_F(SongInfoWindow, TheCommentShowsLinesAndEnterStartsANewOne) {
    Open();
    // The pair "\r\n" makes one line break, so two lines give two blocks and not three.
    EXPECT_EQ(m_dlg.CommentField()->blockCount(), 2);
    m_dlg.CommentField()->setFocus();
    m_dlg.CommentField()->moveCursor(QTextCursor::End);
    QTest::keyClick(m_dlg.CommentField(), Qt::Key_Return);
    QTest::keyClicks(m_dlg.CommentField(), QStringLiteral("three"));
    EXPECT_TRUE(m_dlg.isVisible()) << "Enter in the comment does not close the dialog";
    // In a single-line field Enter is not used for the text and reaches the OK button.
    QTest::keyClick(m_dlg.TitleField(), Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strComment, QStringLiteral("一行目\r\n二行目\r\nthree"));
}

TEST_F(SongInfoWindow, ARefusedTimeBaseKeepsTheDialogOpenWithTheFieldSelected) {
    Open();
    // Replaces the valid 480 with a text that has no digits, so the OK below is refused.
    m_dlg.TimeBaseField()->setText(QStringLiteral("abc"));
    m_dlg.OkButton()->click();
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(Messages(), QStringList{kNotInteger});
    // The click had put the focus on OK. The refusal moves it to the faulty field and selects the
    // text, ready to be typed over.
    EXPECT_EQ(m_dlg.focusWidget(), m_dlg.TimeBaseField());
    EXPECT_EQ(m_dlg.TimeBaseField()->selectedText(), QStringLiteral("abc"));
    m_dlg.reject();
}

// One field of the dialog, with the name its message must use. The single-line fields are reached
// through their getter. The comment is another kind of widget that such a pointer cannot return,
// so null stands for it.
struct UnencodableRow {
    const char* name;
    QLineEdit* (CHeaderInfoDlg::*field)() const; // null: the comment
    const char16_t* label;
};

class SongInfoUnencodable : public SongInfoWindow,
                            public ::testing::WithParamInterface<UnencodableRow> {};

// The file holds code page 932: a character outside it would be saved as "?" while the song
// shows it. OK refuses it, names it, and the dialog stays open on the field.
TEST_P(SongInfoUnencodable, IsRefusedOnOkNamingTheCharacter) {
    const UnencodableRow& r = GetParam();
    Open();
    QWidget* field = r.field ? static_cast<QWidget*>((m_dlg.*r.field)()) : m_dlg.CommentField();
    // The bad character stands between two that code page 932 holds, so the message has to pick it
    // out of the text.
    const QString text = QStringLiteral("歌\U0001F600x");
    if (r.field)
        (m_dlg.*r.field)()->setText(text);
    else
        m_dlg.CommentField()->setPlainText(text);
    m_dlg.OkButton()->click();
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_NE(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("ZelEdit: %1に、ファイルに保存できない文字「\U0001F600」"
                                         "（U+1F600）があります。この文字はコード ページ 932 "
                                         "にないため、保存すると「?」になります。別の文字に置き換"
                                         "えてください。")
                              .arg(QString::fromUtf16(r.label))});
    EXPECT_EQ(m_dlg.focusWidget(), field);
    EXPECT_EQ(m_dlg.m_strTitle, QStringLiteral("曲名")) << "the members are not changed";
    m_dlg.reject();
}

// The row names become the test names and must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Fields, SongInfoUnencodable,
    ::testing::Values(UnencodableRow{"title", &CHeaderInfoDlg::TitleField, u"タイトル"},
                      UnencodableRow{"builder", &CHeaderInfoDlg::BuilderField, u"作者"},
                      UnencodableRow{"comment", nullptr, u"コメント"},
                      UnencodableRow{"device", &CHeaderInfoDlg::DeviceField, u"推奨音源"}),
    [](const auto& row) { return std::string(row.param.name); });

// A character the file gave (bytes read as U+FFFD) does not stop an OK; a new one does.
TEST_F(SongInfoWindow, ACharacterThatCameWithTheFileIsKept) {
    m_dlg.m_strTitle = QStringLiteral("a\uFFFDb");
    m_dlg.UpdateData(false);
    ASSERT_TRUE(m_dlg.UpdateData(true));
    EXPECT_EQ(m_dlg.m_strTitle, QStringLiteral("a\uFFFDb"));
    // The first character was already in the title when the dialog was filled and is allowed. The
    // snowman is new, so it is the one that the message names.
    m_dlg.TitleField()->setText(QStringLiteral("\uFFFD\u2603"));
    EXPECT_FALSE(m_dlg.UpdateData(true));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("「\u2603」（U+2603）")));
}

// The dialog opens ready for typing: the title has the focus with its text selected, so the
// first character typed replaces it (and an input method's toggle key presses no button).
TEST_F(SongInfoWindow, OpensInTheTitleWithItsTextSelected) {
    Open();
    EXPECT_EQ(QApplication::focusWidget(), m_dlg.TitleField());
    EXPECT_EQ(m_dlg.TitleField()->selectedText(), QStringLiteral("曲名"));
    QTest::keyClick(m_dlg.TitleField(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(m_dlg.isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strTitle, QStringLiteral("new"));
}

// A style that asks for line fields taller than the rows (as Adwaita and Breeze do): every
// field keeps its row's place and height, inside the dialog.
class TallLineEdits : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_LineEdit)
            hint.rheight() += 24;
        return hint;
    }
};

TEST_F(DialogTest, SongInfoFieldsKeepTheirRowsUnderATallStyle) {
    QStyle* previous = QApplication::style();
    const QString previousName = previous->objectName();
    QApplication::setStyle(new TallLineEdits);
    {
        CHeaderInfoDlg dlg;
        const CDialogUnits du(dlg.font());
        const struct {
            QWidget* field;
            int y;
        } rows[] = {{dlg.TitleField(), 4},
                    {dlg.BuilderField(), 24},
                    {dlg.DeviceField(), 148},
                    {dlg.TimeBaseField(), 148}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.field->objectName().toStdString());
            const QRect expected = du.Map(0, row.y, 10, 12);
            EXPECT_EQ(row.field->geometry().top(), expected.top());
            EXPECT_EQ(row.field->geometry().height(), expected.height());
            EXPECT_TRUE(dlg.rect().contains(row.field->geometry()));
        }
    }
    QApplication::setStyle(previousName);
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
    // The fields first, then the buttons; the dialog opens in the title.
    EXPECT_EQ(chain,
              (QList<QWidget*>{m_dlg.TitleField(), m_dlg.BuilderField(), m_dlg.CommentField(),
                               m_dlg.DeviceField(), m_dlg.TimeBaseField(), m_dlg.OkButton(),
                               m_dlg.CancelButton(), m_dlg.TitleField()}));
    EXPECT_EQ(m_dlg.CommentField()->lineWrapMode(), QPlainTextEdit::NoWrap);
    m_dlg.reject();
}

} // namespace
