// Recovery copies in the running application: the offer at start-up (which starts offer,
// restoring, discarding, keeping), a restored song as the user meets it (modified, its path
// and title, the file untouched until Save), damaged copies, the one status-bar line of a
// folder that cannot be written, and the dialog itself.
#include "tests/app/AppTestSupport.h"

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "app/RecoveryDlg.h"
#include "document/ZelEditDoc.h"
#include "format/ZelWriter.h"
#include "platform/DocManager.h"
#include "platform/qt/shell/RecoveryManager.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"
#include "widgets/ZelEditView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Every planted file name begins with this, so the crashed editor's files can be told from those
// the running application writes into the same folder.
const QString kGone = QStringLiteral("dead00000000beef"); // an editor that crashed

QString Folder() {
    return CRecoveryFolder::DefaultPath();
}

// Song nId of the crashed editor: its copy and record, as the editor writes them.
void PlantSong(int nId, const QByteArray& bytes, const QString& strPathName,
               const QString& strTitle) {
    // A fatal assertion needs a function returning void and leaves only that function: if the
    // folder cannot be prepared, nothing is planted but the calling test runs on.
    ASSERT_TRUE(PrepareRecoveryFolder(Folder(), true, nullptr));
    RecoveryRecord record;
    record.m_strPathName = strPathName;
    record.m_strTitle = strTitle;
    record.m_nProcessId = 1;
    record.m_timeCopied = QDateTime::currentDateTimeUtc();
    // Song 2 becomes dead00000000beef-2-1.zel with the record dead00000000beef-2.rec. The record
    // names its copy, so both names must be built from the same nId.
    record.m_strCopyName = QStringLiteral("%1-%2-1.zel").arg(kGone).arg(nId);
    // Size and hash describe the bytes passed in. A test that overwrites the copy afterwards
    // therefore leaves a record that no longer matches it.
    record.m_nCopySize = bytes.size();
    record.m_copyHash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    WriteBytes(Folder() + u'/' + record.m_strCopyName, bytes);
    WriteBytes(Folder() + QStringLiteral("/%1-%2.rec").arg(kGone).arg(nId),
               RecoveryRecordFormat::Encode(record));
}

// The files the crashed editor left.
QStringList GoneFiles() {
    // The pattern catches copies and records alike, so each planted song counts as two files here.
    return QDir(Folder()).entryList({kGone + u'*'}, QDir::Files);
}

// A song file whose track 1 holds the line given.
QByteArray SongWith(const char* line) {
    // The header title is set as well as the track, so that a test can see that a restored song
    // brings back its header too. Track 0 stays empty; the line goes to track 1.
    CZelHeader header;
    header.m_strTitle = QStringLiteral("復元の曲");
    CZelCode code;
    FillTracks(code, {"", line});
    return SongBytes(header, code);
}

// Fixture whose starts answer the recovery offer from code instead of showing the dialog. The
// prompt records what was offered, so a test can check both the offer and what the application
// made of the answer.
class RecoveryAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Copies left by an earlier test would be offered in this one and upset its counts.
        // Removing a folder that does not exist does no harm.
        QDir(Folder()).removeRecursively();
    }
    void TearDown() override {
        AppTest::TearDown();
        QDir(Folder()).removeRecursively();
    }
    // Starts with the offer answered by choose (which sees the songs offered).
    bool StartAnswering(const QStringList& args,
                        std::function<RecoveryChoice(const std::vector<RecoveredSong>&)> choose) {
        m_app = std::make_unique<CZelEditApp>();
        m_app->SetExecutablePath(QStringLiteral("/usr/bin/zeledit"));
        // The prompt has to be in place before InitInstance, since the offer belongs to the start.
        // The lambda keeps its own copy of choose, because the application holds the lambda after
        // this call has returned.
        m_app->SetRecoveryPrompt([this, choose](const std::vector<RecoveredSong>& songs) {
            m_offered = songs;
            ++m_nOffers;
            return choose(songs);
        });
        const bool bRun = m_app->InitInstance(args);
        FlushEvents();
        return bRun;
    }
    // Builds a prompt that gives a fixed answer. With no chosen list every song offered is ticked,
    // and the size is taken only when the offer comes; a list given must follow the order of the
    // offer, so {true, false} ticks the first of two songs.
    static std::function<RecoveryChoice(const std::vector<RecoveredSong>&)>
    Answer(RecoveryChoice::Action action, std::vector<bool> chosen = {}) {
        return [action, chosen](const std::vector<RecoveredSong>& songs) {
            RecoveryChoice choice;
            choice.m_action = action;
            choice.m_chosen = chosen.empty() ? std::vector<bool>(songs.size(), true) : chosen;
            return choice;
        };
    }
    // Finds an open song by its exact title, or gives nullptr. A modified song is found too, as
    // its title here carries no mark of the change. The cast relies on the application opening no
    // other kind of document.
    CZelEditDoc* DocWithTitle(const QString& title) const {
        for (CDocument* doc : m_app->GetDocManager()->GetDocuments())
            if (doc->GetTitle() == title)
                return static_cast<CZelEditDoc*>(doc);
        return nullptr;
    }

    // Songs of the latest offer. A start that offers nothing leaves the earlier list standing, so
    // look at m_nOffers to tell whether an offer came.
    std::vector<RecoveredSong> m_offered;
    // Counts over all the starts of one test; StartAnswering does not reset it.
    int m_nOffers = 0;
};

TEST_F(RecoveryAppTest, RestoredSongsOpenModifiedWithTheirPathAndTitle) {
    CopyTemplate();
    const QString song = CopySong(QStringLiteral("song.zel"));
    // Taken before the start, to prove later that restoring alone does not write to the song's
    // file.
    const QByteArray onDisk = ReadBytes(song);
    PlantSong(1, SongWith("abcdef"), song, QStringLiteral("song.zel"));
    // An empty path stands for a song that was never saved; the title is then all that identifies
    // it.
    PlantSong(2, SongWith("xyz"), QString(), QStringLiteral("ZelEdit1"));

    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Restore)));
    ASSERT_EQ(m_offered.size(), 2U);
    EXPECT_EQ(m_offered[0].m_strTitle, QStringLiteral("song.zel"));
    EXPECT_EQ(m_offered[0].m_strPathName, song);
    EXPECT_FALSE(m_offered[0].m_bDamaged);
    EXPECT_TRUE(m_offered[1].m_strPathName.isEmpty());

    // The two restored songs, and no new song of the start beside them.
    EXPECT_EQ(m_app->GetDocManager()->GetDocuments().size(), 2U);
    CZelEditDoc* restored = DocWithTitle(QStringLiteral("song.zel"));
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->IsModified());
    EXPECT_EQ(restored->GetPathName(), song);
    EXPECT_EQ(TrackText(restored->m_Code, 1), QStringLiteral("abcdef"));
    EXPECT_EQ(restored->m_Header.m_strTitle, QStringLiteral("復元の曲"));
    // An untitled song takes the first number: the start made no ZelEdit1 of its own.
    CZelEditDoc* untitled = DocWithTitle(QStringLiteral("ZelEdit1"));
    ASSERT_TRUE(untitled);
    EXPECT_TRUE(untitled->IsModified());
    EXPECT_TRUE(untitled->GetPathName().isEmpty());
    EXPECT_EQ(TrackText(untitled->m_Code, 1), QStringLiteral("xyz"));
    EXPECT_TRUE(Messages().isEmpty());

    // The file is untouched until Save; the copies now belong to this editor.
    EXPECT_EQ(ReadBytes(song), onDisk);
    EXPECT_TRUE(GoneFiles().isEmpty());
    // Copies are written by a worker, so the folder is looked at only after it has finished;
    // otherwise the count could be taken too early.
    m_app->GetRecoveryManager()->WaitForWorker();
    // One record stands for one song with a copy: 2 after restoring, 1 once a song is saved, 0
    // once the other is closed unsaved.
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("*.rec")}, QDir::Files).size(), 2);

    // Save writes the restored song to its file, and its copy goes.
    Frame()->ActivateFrame(m_app->GetDocManager()->GetFrames(restored).front());
    // The command goes to the active window, which is why the restored song's frame is activated
    // first.
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(restored->IsModified());
    EXPECT_EQ(ReadBytes(song), SongBytes(restored->m_Header, restored->m_Code));
    m_app->GetRecoveryManager()->WaitForWorker();
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("*.rec")}, QDir::Files).size(), 1);

    // Closing the untitled one asks as usual; No closes it and drops its copy.
    m_messages->log.answer = IDNO;
    Frame()->ActivateFrame(m_app->GetDocManager()->GetFrames(untitled).front());
    Command(ID_FILE_CLOSE);
    // The whole list is compared, so this also shows that restoring and saving put up no message
    // of their own.
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("ZelEdit1 への変更を保存しますか?")}));
    m_app->GetRecoveryManager()->WaitForWorker();
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("*.rec")}, QDir::Files).isEmpty());
}

TEST_F(RecoveryAppTest, SongsNeitherRestoredNorDiscardedStayForTheNextStart) {
    CopyTemplate();
    PlantSong(1, SongWith("a"), WorkPath(QStringLiteral("a.zel")), QStringLiteral("a.zel"));
    PlantSong(2, SongWith("b"), WorkPath(QStringLiteral("b.zel")), QStringLiteral("b.zel"));
    PlantSong(3, SongWith("c"), WorkPath(QStringLiteral("c.zel")), QStringLiteral("c.zel"));

    // Restore the first only: the others stay.
    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Restore, {true, false, false})));
    EXPECT_TRUE(DocWithTitle(QStringLiteral("a.zel")));
    EXPECT_FALSE(DocWithTitle(QStringLiteral("b.zel")));
    EXPECT_EQ(m_app->GetDocManager()->GetDocuments().size(), 1U) << "the restored song alone";
    Stop();
    // Three songs made six files; restoring a.zel took away its two and left four.
    EXPECT_EQ(GoneFiles().size(), 4);

    // Discard the second only.
    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Discard, {true, false})));
    ASSERT_EQ(m_offered.size(), 2U);
    // The places in the answer refer to this new offer: with a.zel gone, the first is b.zel, so
    // {true, false} discards b.zel and leaves c.zel.
    EXPECT_EQ(m_offered[0].m_strTitle, QStringLiteral("b.zel"));
    // Nothing was restored this time, so the one document is the new song of an ordinary start.
    EXPECT_EQ(m_app->GetDocManager()->GetDocuments().size(), 1U);
    Stop();
    EXPECT_EQ(GoneFiles().size(), 2);

    // Later: nothing changes; the song is offered again.
    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Keep)));
    ASSERT_EQ(m_offered.size(), 1U);
    EXPECT_EQ(m_offered[0].m_strTitle, QStringLiteral("c.zel"));
    Stop();
    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Keep)));
    // One offer for each of the four starts: restore, discard, and twice keep.
    EXPECT_EQ(m_nOffers, 4);
    EXPECT_EQ(GoneFiles().size(), 2);
}

TEST_F(RecoveryAppTest, PrintingAndRegisteringStartsOfferNothing) {
    const QString song = CopySong(QStringLiteral("song.zel"));
    PlantSong(1, SongWith("a"), song, QStringLiteral("song.zel"));
    const QStringList starts[] = {
        {QStringLiteral("/pt"), song, QStringLiteral("out.pdf"), QStringLiteral("x"),
         QStringLiteral("x")},
        {QStringLiteral("/Register")},
        {QStringLiteral("/Unregister")},
    };
    for (const QStringList& args : starts) {
        // The result is not checked, as such starts need not go on to run the editor. The answer
        // would restore the song, so an offer made by mistake would also show in the planted
        // files, which must still be two after the loop.
        StartAnswering(args, Answer(RecoveryChoice::Restore));
        EXPECT_EQ(m_nOffers, 0) << args.join(u' ').toStdString();
        EXPECT_FALSE(m_app->GetRecoveryManager());
        Stop();
    }
    EXPECT_EQ(GoneFiles().size(), 2);
    // A start for a file offers it.
    ASSERT_TRUE(StartAnswering({song}, Answer(RecoveryChoice::Keep)));
    EXPECT_EQ(m_nOffers, 1);
}

TEST_F(RecoveryAppTest, ARestoredSongTakesThePlaceOfItsFileOpenedAtStart) {
    const QString song = CopySong(QStringLiteral("song.zel"));
    PlantSong(1, SongWith("pqr"), song, QStringLiteral("song.zel"));
    ASSERT_TRUE(StartAnswering({song}, Answer(RecoveryChoice::Restore)));
    FlushEvents();
    const std::vector<CDocument*> docs = m_app->GetDocManager()->GetDocuments();
    ASSERT_EQ(docs.size(), 1U);
    auto* doc = static_cast<CZelEditDoc*>(docs.front());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), song);
    // The text comes from the copy, which tells the restored song from the file of the same path
    // named on the command line.
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("pqr"));
}

TEST_F(RecoveryAppTest, DamagedCopiesAreOfferedAsDamagedAndOpenAsFarAsTheyRead) {
    CopyTemplate();
    CZelCode code;
    FillTracks(code, {"abc", "defgh"});
    const QByteArray whole = SongBytes(CZelHeader(), code);
    // Cut short in the middle of track 1; and one that is no song at all.
    PlantSong(1, whole, WorkPath(QStringLiteral("cut.zel")), QStringLiteral("cut.zel"));
    // PlantSong has recorded the size and hash of the whole song; now the copy is replaced by a
    // shorter one. The cut falls right after "1=de": if that text began at byte 200, the first 204
    // bytes would stay and "fgh" would be lost.
    WriteBytes(Folder() + u'/' + kGone + QStringLiteral("-1-1.zel"),
               whole.left(whole.indexOf("1=de") + 4));
    // Here size and hash do agree with the copy, so the damage can be found only by reading the
    // contents.
    PlantSong(2, "garbage", WorkPath(QStringLiteral("junk.zel")), QStringLiteral("junk.zel"));
    ASSERT_TRUE(StartAnswering({}, Answer(RecoveryChoice::Restore)));
    ASSERT_EQ(m_offered.size(), 2U);
    EXPECT_TRUE(m_offered[0].m_bDamaged);
    EXPECT_TRUE(m_offered[1].m_bDamaged);
    CZelEditDoc* cut = DocWithTitle(QStringLiteral("cut.zel"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(TrackText(cut->m_Code, 0), QStringLiteral("abc"));
    EXPECT_TRUE(cut->IsModified());
    CZelEditDoc* junk = DocWithTitle(QStringLiteral("junk.zel"));
    ASSERT_TRUE(junk);
    EXPECT_TRUE(TrackText(junk->m_Code, 1).isEmpty());
    EXPECT_TRUE(junk->IsModified());
    // Two damaged songs were opened, yet just one message may appear.
    EXPECT_EQ(Messages(), QStringList({QStringLiteral("予期しないファイル形式です。")}));
}

TEST_F(RecoveryAppTest, AFolderThatCannotBeWrittenCostsOneStatusLine) {
    CopyTemplate();
    // The setting must be stored before the start. One second keeps the wait for the first failed
    // copy short.
    QSettings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit"))
        .setValue(QStringLiteral("Recovery/IntervalSeconds"), 1);
    QDir().mkpath(QFileInfo(Folder()).absolutePath());
    // A plain file in the folder's place keeps the folder from being made, whatever rights the
    // test runs with. Its parent must exist first, or this file could not be written either.
    WriteBytes(Folder(), "not a folder");
    ASSERT_TRUE(Start());
    auto* frame = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_TRUE(frame);
    // Typing modifies the song, which gives the application something to copy.
    QTest::keyClick(frame->GetActiveZelView(), Qt::Key_A);
    ASSERT_TRUE(WaitUntil([this] {
        return Frame()->m_wndStatusBar->currentMessage().startsWith(
            QStringLiteral("復元用のコピーを保存できません"));
    }));
    EXPECT_TRUE(Frame()->m_wndStatusBar->currentMessage().contains(Folder()));
    QTest::keyClick(frame->GetActiveZelView(), Qt::Key_B);
    // The condition never holds, so this simply lets 1.5 seconds of events pass: longer than the
    // one-second interval, so that another attempt can fall due after the second key. The result
    // is of no interest.
    WaitUntil([] { return false; }, 1500);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(ActiveDoc()->IsModified()); // editing went on
    // TearDown removes only a folder, so the plain file has to be deleted here or it would stand
    // in the way of the next test.
    QFile::remove(Folder());
}

TEST_F(RecoveryAppTest, IntervalZeroSwitchesCopiesOff) {
    CopyTemplate();
    QSettings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit"))
        .setValue(QStringLiteral("Recovery/IntervalSeconds"), 0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->GetRecoveryManager());
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

// The dialog: one row per song, all checked; the three answers; discarding asks first.
TEST_F(RecoveryAppTest, TheDialogListsTheSongsAndGivesTheChoice) {
    std::vector<RecoveredSong> songs(2);
    songs[0].m_strTitle = QStringLiteral("song.zel");
    songs[0].m_strPathName = QStringLiteral("/home/user/song.zel");
    songs[0].m_timeCopied = QDateTime(QDate(2026, 12, 16), QTime(4, 5, 6), Qt::LocalTime);
    songs[1].m_strTitle = QStringLiteral("ZelEdit1");
    songs[1].m_bDamaged = true;
    EXPECT_EQ(CRecoveryDlg::RowTexts(songs[0]),
              QStringList({QStringLiteral("song.zel"), QStringLiteral("/home/user/song.zel"),
                           QStringLiteral("2026/12/16 04:05:06"), QString()}));
    // A song without a path gets a text saying it was never saved, an unset time gives an empty
    // cell, and the last column is filled only for a damaged copy.
    EXPECT_EQ(CRecoveryDlg::RowTexts(songs[1]),
              QStringList({QStringLiteral("ZelEdit1"), QStringLiteral("（保存されていない曲）"),
                           QString(), QStringLiteral("破損")}));

    // DoModal blocks in its own event loop, so act is queued beforehand and runs once that loop
    // turns. Each act must end by pressing a button that closes the dialog, or DoModal does not
    // return. The choice comes from DoModal.
    const auto run = [&songs](const std::function<void(CRecoveryDlg&)>& act) {
        CRecoveryDlg dlg(songs);
        QTimer::singleShot(0, &dlg, [&dlg, act]() { act(dlg); });
        return dlg.DoModal();
    };
    const auto press = [](CRecoveryDlg& dlg, const char* name) {
        // Buttons are found by object name, so these names must match those the dialog sets. A
        // click on a disabled button has no effect.
        dlg.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
    RecoveryChoice choice = run([&](CRecoveryDlg& dlg) {
        EXPECT_EQ(dlg.GetList()->topLevelItemCount(), 2);
        dlg.GetList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        press(dlg, "restore");
    });
    EXPECT_EQ(choice.m_action, RecoveryChoice::Restore);
    EXPECT_EQ(choice.m_chosen, std::vector<bool>({true, false}));

    choice = run([&](CRecoveryDlg& dlg) { press(dlg, "later"); });
    EXPECT_EQ(choice.m_action, RecoveryChoice::Keep);

    // Discarding asks; No goes back to the dialog, Yes discards.
    m_messages->log.answer = IDNO;
    // Both answers are given within one run: after No the dialog must still be open, then the
    // answer is switched to Yes and the second press ends it. That makes two questions in the log.
    choice = run([&](CRecoveryDlg& dlg) {
        press(dlg, "discard");
        EXPECT_TRUE(dlg.isVisible());
        m_messages->log.answer = IDYES;
        press(dlg, "discard");
    });
    EXPECT_EQ(choice.m_action, RecoveryChoice::Discard);
    EXPECT_EQ(Messages().size(), 2);
    // The question counts the ticked songs; both rows start ticked and none was changed, hence 2.
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("選んだ 2 曲のコピーを削除します。")));

    // Nothing checked: neither restore nor discard can be pressed.
    run([&](CRecoveryDlg& dlg) {
        for (int i = 0; i < 2; ++i)
            dlg.GetList()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("restore"))->isEnabled());
        EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("discard"))->isEnabled());
        // Later stays usable with nothing ticked, and is needed here to end the modal loop.
        press(dlg, "later");
    });
}

} // namespace
