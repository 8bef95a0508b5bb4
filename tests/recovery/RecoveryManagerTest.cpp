// The manager of recovery copies on plain documents, without a window: when a copy is
// written, what it holds, when it goes (save, close, the end of the editor), a copy taken in
// steps while the document changes, a folder that cannot be written, and a restored song.
#include "platform/qt/shell/RecoveryManager.h"

#include "tests/recovery/RecoveryTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document of plain bytes: typing appends, as an edit would (views told, flag set).
class CTextDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar.Write(m_text);
        else
            m_text = ar.ReadAll();
    }
    void Type(const QByteArray& text) {
        m_text += text;
        UpdateAllViews(nullptr);
        SetModifiedFlag();
    }
    QByteArray m_text;
};

// Copies four bytes a step; a test may act after each step (a keystroke between two steps).
struct StepLog {
    int nSteps = 0;
    int nAllAtOnce = 0;
    std::function<void(CTextDoc&)> afterStep;
};
StepLog g_steps;

class CTextSnapshot : public CRecoverySnapshot {
public:
    bool Step(CDocument& doc, bool bAll) override {
        auto& text = static_cast<CTextDoc&>(doc);
        ++g_steps.nSteps;
        g_steps.nAllAtOnce += bAll ? 1 : 0;
        m_copy += text.m_text.mid(m_copy.size(), bAll ? -1 : 4);
        const bool bDone = m_copy.size() >= text.m_text.size();
        if (g_steps.afterStep)
            g_steps.afterStep(text);
        return bDone;
    }
    QByteArray Bytes() const override { return m_copy; }

private:
    QByteArray m_copy;
};

class RecoveryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_steps = StepLog{};
        m_folder = m_tmp.filePath(QStringLiteral("recovery"));
    }
    void TearDown() override {
        m_manager.reset();
        g_steps = StepLog{};
    }

    void Start(int nIntervalMs = 20) {
        m_manager = std::make_unique<CRecoveryManager>(
            m_folder, nIntervalMs, [](CDocument&) -> std::unique_ptr<CRecoverySnapshot> {
                return std::make_unique<CTextSnapshot>();
            });
    }
    CTextDoc& AddDoc(const QString& path, const QString& title) {
        m_docs.push_back(std::make_unique<CTextDoc>());
        CTextDoc& doc = *m_docs.back();
        if (!path.isEmpty())
            doc.SetPathName(path);
        doc.SetTitle(title);
        Sync();
        return doc;
    }
    void Sync() {
        std::vector<CDocument*> docs;
        for (const auto& doc : m_docs)
            docs.push_back(doc.get());
        m_manager->SyncDocuments(docs);
    }
    // The record of document nId (numbered from 1 in the order followed), if there is one.
    std::optional<RecoveryRecord> Record(int nId) const {
        const QString owner = m_manager->Owner();
        return RecoveryRecordFormat::Decode(
            ReadFile(QStringLiteral("%1/%2-%3.rec").arg(m_folder, owner).arg(nId)), owner, nId);
    }
    // The copy its record names; nothing without one.
    std::optional<QByteArray> Copy(int nId) const {
        const std::optional<RecoveryRecord> record = Record(nId);
        if (!record)
            return std::nullopt;
        return ReadFile(m_folder + u'/' + record->m_strCopyName);
    }
    bool CopyIs(int nId, const QByteArray& text) const {
        m_manager->WaitForWorker();
        const std::optional<QByteArray> copy = Copy(nId);
        return copy && *copy == text;
    }
    // The files of this editor's songs (its lock aside).
    QStringList SongFiles() const {
        QStringList files = FileNames(m_folder);
        files.removeAll(m_manager->Owner() + QStringLiteral(".lock"));
        return files;
    }

    QTemporaryDir m_tmp;
    QString m_folder;
    std::vector<std::unique_ptr<CTextDoc>> m_docs;
    std::unique_ptr<CRecoveryManager> m_manager;
};

// The record keeps what the editor knew of the song's file, for Save after a restore.
TEST_F(RecoveryManagerTest, TheRecordKeepsWhatTheEditorKnewOfTheFile) {
    Start();
    const QString path = m_tmp.filePath(QStringLiteral("song.zel"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("on disk");
    file.close();
    CTextDoc& doc = AddDoc(path, QStringLiteral("song.zel"));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_FALSE(doc.DiskFileStamp().isEmpty());
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "on diskabc"); }));
    ASSERT_TRUE(Record(1));
    EXPECT_EQ(Record(1)->m_strFileStamp, doc.DiskFileStamp());
}

TEST_F(RecoveryManagerTest, ModifiedSongGetsACopyAndLaterChangesTheNext) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    m_manager->WaitForWorker();
    EXPECT_TRUE(SongFiles().isEmpty()); // unmodified: no copy
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abc"); }));
    const std::optional<RecoveryRecord> record = Record(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_strPathName, QStringLiteral("/songs/song.zel"));
    EXPECT_EQ(record->m_strTitle, QStringLiteral("song.zel"));
    EXPECT_EQ(record->m_nProcessId, QCoreApplication::applicationPid());
    EXPECT_LE(record->m_timeCopied.secsTo(QDateTime::currentDateTimeUtc()), 5);
    doc.Type("de");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abcde"); }));
    EXPECT_EQ(SongFiles().size(), 2); // one record, one copy
}

TEST_F(RecoveryManagerTest, ACopyIsDueOneIntervalAfterTheFirstChange) {
    Start(300);
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    doc.Type("a");
    // Typing on does not put the copy off: it is there while the typing goes on.
    for (int i = 0; i < 16; ++i) {
        WaitUntil([] { return false; }, 50);
        doc.Type("b");
    }
    EXPECT_TRUE(WaitUntil(
        [&] {
            m_manager->WaitForWorker();
            return Copy(1).has_value();
        },
        150));
}

TEST_F(RecoveryManagerTest, UntitledSongHasACopyToo) {
    Start();
    CTextDoc& doc = AddDoc(QString(), QStringLiteral("ZelEdit1"));
    doc.Type("xyz");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "xyz"); }));
    EXPECT_TRUE(Record(1)->m_strPathName.isEmpty());
    EXPECT_EQ(Record(1)->m_strTitle, QStringLiteral("ZelEdit1"));
}

TEST_F(RecoveryManagerTest, SavedSongLosesItsCopy) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abc"); }));
    doc.SetModifiedFlag(false); // what a save does
    m_manager->WaitForWorker();
    EXPECT_TRUE(SongFiles().isEmpty());

    // Saved before the copy fell due: no copy is ever written.
    doc.Type("d");
    doc.SetModifiedFlag(false);
    WaitUntil([] { return false; }, 100);
    m_manager->WaitForWorker();
    EXPECT_TRUE(SongFiles().isEmpty());
}

TEST_F(RecoveryManagerTest, SaveNoticedThroughTheDocumentList) {
    // A document whose flag changes without telling (as a save may, once undo computes the
    // flag) loses its copy when the list of documents is told of the save.
    class CSilentDoc : public CTextDoc {
    public:
        bool IsModified() const override { return m_bDirty; }
        bool m_bDirty = true;
    };
    Start();
    m_docs.push_back(std::make_unique<CSilentDoc>());
    auto& doc = static_cast<CSilentDoc&>(*m_docs.back());
    Sync();
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abc"); }));
    doc.m_bDirty = false;
    Sync();
    m_manager->WaitForWorker();
    EXPECT_TRUE(SongFiles().isEmpty());
}

TEST_F(RecoveryManagerTest, ClosedSongLosesItsCopy) {
    Start();
    CTextDoc& first = AddDoc(QStringLiteral("/songs/a.zel"), QStringLiteral("a.zel"));
    CTextDoc& second = AddDoc(QStringLiteral("/songs/b.zel"), QStringLiteral("b.zel"));
    first.Type("a");
    second.Type("b");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "a") && CopyIs(2, "b"); }));
    m_docs.erase(m_docs.begin()); // closed without saving, as the user chose
    Sync();
    m_manager->WaitForWorker();
    EXPECT_FALSE(Record(1));
    EXPECT_TRUE(CopyIs(2, "b"));
}

TEST_F(RecoveryManagerTest, ASongClosedByTheUserLosesItsCopyBeforeItsWindowsGo) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abc"); }));
    m_manager->CloseDocument(&doc); // No to the prompt; its windows close later
    Sync();                         // still listed: it is not followed again
    doc.Type("d");
    WaitUntil([] { return false; }, 100);
    m_manager->WaitForWorker();
    EXPECT_TRUE(SongFiles().isEmpty()) << SongFiles().join(u' ').toStdString();
    // The editor ends before the windows went: nothing is written for it, nothing is left.
    m_manager.reset();
    EXPECT_TRUE(FileNames(m_folder).isEmpty());
}

TEST_F(RecoveryManagerTest, AChangeBetweenStepsStartsTheCopyAnew) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    int nTyped = 0;
    g_steps.afterStep = [&nTyped](CTextDoc& text) {
        if (nTyped++ == 1)
            text.Type("XYZ"); // a keystroke between the second and the third step
    };
    doc.Type("abcdefghijkl");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abcdefghijklXYZ"); }));
    EXPECT_GT(g_steps.nSteps, 4); // 2 steps lost, 4 for the whole text
    EXPECT_EQ(g_steps.nAllAtOnce, 0);
}

TEST_F(RecoveryManagerTest, ASongThatNeverStopsChangingStillGetsItsCopy) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    int nTyped = 0;
    g_steps.afterStep = [&nTyped](CTextDoc& text) {
        if (nTyped++ < 40)
            text.Type("x");
    };
    doc.Type(QByteArray(40, 'a'));
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, doc.m_text); }));
    EXPECT_GE(g_steps.nAllAtOnce, 1);
}

TEST_F(RecoveryManagerTest, AFolderThatCannotBeWrittenIsReportedOnce) {
    WriteFile(m_folder, "not a folder");
    Start();
    QSignalSpy failures(m_manager.get(), &CRecoveryManager::copyFailed);
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    for (int i = 0; i < 3; ++i) {
        doc.Type("a");
        WaitUntil([] { return false; }, 60);
        m_manager->WaitForWorker();
    }
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).at(0).toString().contains(m_folder));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_text, "aaa"); // editing went on

    // Once the folder can be made, the next change has its copy; a later failure is told again.
    QFile::remove(m_folder);
    doc.Type("b");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "aaab"); }));
    EXPECT_EQ(failures.size(), 1);
    QDir(m_folder).removeRecursively();
    WriteFile(m_folder, "not a folder");
    doc.Type("c");
    ASSERT_TRUE(WaitUntil([&] {
        m_manager->WaitForWorker();
        return failures.size() == 2;
    }));
}

TEST_F(RecoveryManagerTest, AtTheEndModifiedSongsKeepUpToDateCopiesAndTheLockGoes) {
    Start(3'600'000); // no copy falls due in the test
    CTextDoc& modified = AddDoc(QStringLiteral("/songs/a.zel"), QStringLiteral("a.zel"));
    AddDoc(QStringLiteral("/songs/b.zel"), QStringLiteral("b.zel"));
    modified.Type("TZEL;abc");
    const QString owner = m_manager->Owner();
    m_manager.reset();
    const QStringList files = FileNames(m_folder);
    EXPECT_FALSE(files.contains(owner + QStringLiteral(".lock")));
    // Offered to the next start, with every change.
    CRecoveryClaims claims(m_folder, QString());
    const std::vector<RecoveredSong> songs = claims.Claim(10);
    ASSERT_EQ(songs.size(), 1U);
    EXPECT_EQ(songs[0].m_strPathName, QStringLiteral("/songs/a.zel"));
    EXPECT_FALSE(songs[0].m_bDamaged);
    EXPECT_EQ(ReadFile(songs[0].m_strCopyPath), "TZEL;abc");
}

TEST_F(RecoveryManagerTest, TwoEditorsNeverTakeEachOthersCopies) {
    Start();
    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    doc.Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return CopyIs(1, "abc"); }));
    // Another editor starting now: this one runs, so its song is not offered.
    CRecoveryManager other(m_folder, 20, {});
    CRecoveryClaims claims(m_folder, other.Owner());
    EXPECT_TRUE(claims.Claim(10).empty());
    EXPECT_TRUE(CopyIs(1, "abc"));
}

TEST_F(RecoveryManagerTest, ARestoredSongTakesOverTheOldCopy) {
    ASSERT_TRUE(PrepareRecoveryFolder(m_folder, true, nullptr));
    const QString gone = QStringLiteral("9999999999999999");
    PutSong(m_folder, gone, 4, "old", QStringLiteral("/songs/song.zel"));
    Start(3'600'000);
    CRecoveryClaims claims(m_folder, m_manager->Owner());
    const std::vector<RecoveredSong> songs = claims.Claim(10);
    ASSERT_EQ(songs.size(), 1U);

    CTextDoc& doc = AddDoc(QStringLiteral("/songs/song.zel"), QStringLiteral("song.zel"));
    doc.m_text = ReadFile(songs[0].m_strCopyPath);
    doc.SetModifiedFlag(true);
    m_manager->AdoptRestored(&doc, songs[0]);
    m_manager->WaitForWorker();
    claims.Release();
    EXPECT_TRUE(CopyIs(1, "old"));
    for (const QString& name : FileNames(m_folder))
        EXPECT_FALSE(name.startsWith(gone)) << name.toStdString();
}

TEST(RecoveryIntervalTest, SettingsGiveTheInterval) {
    QTemporaryDir tmp;
    const struct {
        const char* value; // null: not set
        int nSeconds;
    } cases[] = {{nullptr, 30}, {"30", 30},          {"5", 5},   {"0", 0}, {" 7 ", 7}, {"-3", 30},
                 {"x", 30},     {"99999999", 86400}, {"1.5", 30}};
    for (const auto& c : cases) {
        QSettings settings(tmp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settings.clear();
        if (c.value)
            settings.setValue(QStringLiteral("Recovery/IntervalSeconds"),
                              QString::fromLatin1(c.value));
        EXPECT_EQ(RecoveryIntervalSeconds(settings), c.nSeconds) << (c.value ? c.value : "unset");
    }
}

} // namespace
