// Saving a song keeps its file the same file, in a real temporary folder: hard links, symbolic
// links, the mode with the set-group-id bit, extended attributes, another user's file (as
// root), a folder that takes no new file, a failed write in place, the leftovers of a save that
// died before its rename.
#include "document/ZelEditDoc.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/os/SystemFile.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray Song(const char* track0) {
    return QByteArray("TZEL;\r\n\r\n[FileData]\r\nTitle=t\r\n\r\n[Code]\r\n0=") + track0 + "\r\n";
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat Lstat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasFileIdentityWrites())
            GTEST_SKIP() << "the portable fallback writes a new file by rename: no identity";
        ASSERT_TRUE(m_dir.isValid());
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QByteArray Native(const char* name) const { return QFile::encodeName(Path(name)); }

    // Opens the song at path, puts a note into it, saves it to its own file.
    bool EditAndSave(const QString& path) {
        CZelEditDoc doc;
        if (!doc.OnOpenDocument(path))
            return false;
        doc.m_Header.m_strTitle = QStringLiteral("ours");
        doc.SetModifiedFlag();
        return doc.OnSaveDocument(path);
    }
    static bool HoldsOurs(const QString& path) { return Read(path).contains("Title=ours\r\n"); }
    // The names in the folder, to see that nothing is left beside the song.
    QStringList Names() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    QTemporaryDir m_dir;
    ScopedMessageLog m_messages;
};

TEST_F(FileIdentityTest, AHardLinkedSongIsWrittenInPlaceAndBothNamesSeeTheNewSong) {
    Write(Path("song.zel"), Song("abc"));
    ASSERT_EQ(::link(Native("song.zel").constData(), Native("other.zel").constData()), 0);
    const ino_t inode = Lstat(Path("song.zel")).st_ino;
    ASSERT_TRUE(EditAndSave(Path("song.zel")));
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
    EXPECT_TRUE(HoldsOurs(Path("other.zel")));
    EXPECT_EQ(Lstat(Path("song.zel")).st_ino, inode);
    EXPECT_EQ(Lstat(Path("other.zel")).st_nlink, 2U);
    // The backup copy went once the write succeeded.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("other.zel"), QStringLiteral("song.zel")}));
    EXPECT_TRUE(m_messages.log.entries.empty());
}

// Written in place, a save that fills the disk (a file size limit) puts the old song back and
// says why; the backup copy goes once the old song is back.
TEST_F(FileIdentityTest, AFailedWriteInPlacePutsTheOldSongBack) {
    const QByteArray old = Song("abc");
    Write(Path("song.zel"), old);
    ASSERT_EQ(::link(Native("song.zel").constData(), Native("other.zel").constData()), 0);
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("song.zel")));
    doc.m_Header.m_strTitle = QString(400, u'x');
    doc.SetModifiedFlag();
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = oldLimit;
    limit.rlim_cur = 300; // more than the old song, less than the new one
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool bSaved = doc.OnSaveDocument(Path("song.zel"));
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Read(Path("song.zel")), old);
    EXPECT_EQ(Read(Path("other.zel")), old);
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(
        m_messages.log.entries[0].text,
        LoadString(AFX_IDP_FILE_DISKFULL).arg(QFileInfo(Path("song.zel")).absoluteFilePath()));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("other.zel"), QStringLiteral("song.zel")}));
}

TEST_F(FileIdentityTest, ASymbolicLinkKeepsPointingAtItsFile) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("real")));
    Write(Path("real/song.zel"), Song("abc"));
    ASSERT_EQ(::symlink("real/song.zel", Native("link.zel").constData()), 0);
    ASSERT_TRUE(EditAndSave(Path("link.zel")));
    EXPECT_TRUE(S_ISLNK(Lstat(Path("link.zel")).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(Path("link.zel")), Path("real/song.zel"));
    EXPECT_TRUE(HoldsOurs(Path("real/song.zel")));
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("song.zel")});
}

TEST_F(FileIdentityTest, TheModeIncludingTheSetGroupIdBitSurvives) {
    Write(Path("song.zel"), Song("abc"));
    ASSERT_EQ(::chmod(Native("song.zel").constData(), 02640), 0);
    if ((Lstat(Path("song.zel")).st_mode & 07777) != 02640)
        GTEST_SKIP() << "this file system does not keep the set-group-id bit of a file";
    ASSERT_TRUE(EditAndSave(Path("song.zel")));
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
    EXPECT_EQ(Lstat(Path("song.zel")).st_mode & 07777, 02640U);
}

TEST_F(FileIdentityTest, AUserAttributeSurvives) {
    Write(Path("song.zel"), Song("abc"));
    static constexpr char kName[] = "user.zeledit.test";
    static constexpr char kValue[] = "kept";
    if (::setxattr(Native("song.zel").constData(), kName, kValue, 4, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no user attribute: "
                     << std::strerror(errno);
    ASSERT_TRUE(EditAndSave(Path("song.zel")));
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
    char value[16] = {};
    ASSERT_EQ(::getxattr(Native("song.zel").constData(), kName, value, sizeof(value)), 4);
    EXPECT_STREQ(value, kValue);
}

TEST_F(FileIdentityTest, AnotherUsersFileSavedByRootStillBelongsToThatUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Write(Path("song.zel"), Song("abc"));
    ASSERT_EQ(::chown(Native("song.zel").constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(Native("song.zel").constData(), 0644), 0);
    ASSERT_TRUE(EditAndSave(Path("song.zel")));
    const struct stat st = Lstat(Path("song.zel"));
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
    EXPECT_EQ(st.st_uid, 65534U);
    EXPECT_EQ(st.st_gid, 65534U);
    EXPECT_EQ(st.st_mode & 07777, 0644U);
}

// A writable song in a folder that takes no new file is written in place. Run in a child
// process that is no superuser (who writes anywhere).
TEST_F(FileIdentityTest, AFolderThatTakesNoNewFileGetsTheSongWrittenInPlace) {
    Write(Path("song.zel"), Song("abc"));
    ASSERT_EQ(::chmod(Native("song.zel").constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit: gtest's results belong to the parent.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const bool bSaved = EditAndSave(Path("song.zel"));
        for (const auto& entry : m_messages.log.entries)
            std::fprintf(stderr, "message: %s\n", entry.text.toUtf8().constData());
        _exit(bSaved && m_messages.log.entries.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("song.zel")});
}

TEST_F(FileIdentityTest, LeftoversOfASaveThatDiedBeforeItsRenameGoAtTheNextSave) {
    Write(Path("song.zel"), Song("abc"));
    const struct {
        const char* name;
        QByteArray bytes;
        int nAgeSeconds;
        bool bGoes;
    } cases[] = {
        {"song.zel.aB3xyz", Song("old"), 600, true},   // ours, long left
        {"song.zel.Qw9rtz", Song("now"), 0, false},    // ours, maybe still being written
        {"song.zel.backup", Song("copy"), 600, false}, // the user's own copy
        {"song.zel.Zz1abc", "not a song", 600, false}, // not a song of ours
        {"other.zel.aB3xyz", Song("old"), 600, false}, // another file's
    };
    for (const auto& c : cases) {
        Write(Path(c.name), c.bytes);
        const timeval old[2] = {{time(nullptr) - c.nAgeSeconds, 0},
                                {time(nullptr) - c.nAgeSeconds, 0}};
        ASSERT_EQ(::utimes(Native(c.name).constData(), old), 0);
    }
    ASSERT_TRUE(EditAndSave(Path("song.zel")));
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(Path(c.name)), !c.bGoes) << c.name;
    EXPECT_TRUE(HoldsOurs(Path("song.zel")));
}

TEST_F(FileIdentityTest, TemporaryNamesMixCasesAndDigits) {
    const QString of = QStringLiteral("song.zel");
    EXPECT_TRUE(IsTemporarySaveName(QStringLiteral("song.zel.aB3xyz"), of));
    EXPECT_FALSE(IsTemporarySaveName(QStringLiteral("song.zel.backup"), of));
    EXPECT_FALSE(IsTemporarySaveName(QStringLiteral("song.zel.BACK12"), of));
    EXPECT_FALSE(IsTemporarySaveName(QStringLiteral("song.zel.aB3xy"), of));
    EXPECT_FALSE(IsTemporarySaveName(QStringLiteral("song.zel~.aB3xyz"), of));
}

} // namespace
