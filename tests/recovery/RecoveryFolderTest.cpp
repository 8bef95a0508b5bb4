// The recovery folder without a window: its checks, records read as outside input, writing
// and removing copies, and which songs a start may claim (those of editors that are gone,
// never those of a running editor), whole or damaged.
#include "platform/qt/shell/RecoveryFolder.h"

#include "tests/recovery/RecoveryTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 24 bytes in all, starting with "TZEL;". The damage cases further down count from its end, so a
// change to this text moves what they cut or overwrite.
const QByteArray kSong = QByteArrayLiteral("TZEL;\r\n\r\n[Code]\r\n0=abc\r\n");

// Fills only what the caller of WriteCopy knows about a song. Copy name, size, checksum and file
// stamp stay unset: WriteCopy puts in the first three itself, and RecordRoundTrip sets all four by
// hand. The half second in the time shows whether milliseconds survive encoding.
RecoveryRecord SampleRecord() {
    RecoveryRecord record;
    record.m_strPathName = QStringLiteral("/home/user/曲.zel");
    record.m_strTitle = QStringLiteral("曲.zel");
    record.m_nProcessId = 4321;
    record.m_timeCopied = QDateTime(QDate(2026, 12, 16), QTime(13, 26, 23, 500), Qt::UTC);
    return record;
}

// Uses lstat, so a link is judged itself and not by its target. The mask keeps the permission bits
// with setuid, setgid and sticky, so a comparison with 0700 also fails if one of those is set. If
// lstat fails, the zeroed struct gives 0, which matches no expected mode.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST(RecoveryFolderTest, FolderIsMadePrivateAndCheckedBeforeUse) {
    QTemporaryDir tmp;
    // Neither "a" nor "b" exists yet, so making the folder has to make its parents too.
    const QString path = tmp.filePath(QStringLiteral("a/b/recovery"));
    QString error;
    EXPECT_FALSE(PrepareRecoveryFolder(path, false, &error)); // missing, not made
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(PrepareRecoveryFolder(path, true, &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(path), 0700U);

    // The user's own folder with wider rights is narrowed.
    ::chmod(QFile::encodeName(path).constData(), 0755);
    // The second argument only decides whether a missing folder may be made; rights are narrowed
    // even when it is false.
    EXPECT_TRUE(PrepareRecoveryFolder(path, false, &error));
    EXPECT_EQ(ModeOf(path), 0700U);

    // A link (even to a good folder) and a file are refused.
    const QString link = tmp.filePath(QStringLiteral("link"));
    // The target has just passed the check, so a refusal can only be due to the link itself.
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(PrepareRecoveryFolder(link, true, &error));
    const QString file = tmp.filePath(QStringLiteral("file"));
    WriteFile(file, "x");
    EXPECT_FALSE(PrepareRecoveryFolder(file, true, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RecoveryFolderTest, FolderOfAnotherUserIsRefused) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(PrepareRecoveryFolder(path, true, nullptr));
    // A group of -1 leaves the group as it is, and the mode stays 0700, so the owner is the only
    // thing wrong with the folder. The offset from the effective user id makes sure that the new
    // owner is someone else, root included.
    if (::chown(QFile::encodeName(path).constData(), ::geteuid() + 4242, static_cast<gid_t>(-1)) !=
        0)
        GTEST_SKIP() << "only root can give a folder to another user";
    QString error;
    EXPECT_FALSE(PrepareRecoveryFolder(path, true, &error));
    CRecoveryFolder folder(path);
    // WriteCopy has to refuse the folder on its own account; its caller is not required to have
    // run PrepareRecoveryFolder first.
    EXPECT_FALSE(folder.WriteCopy(1, 1, kSong, SampleRecord(), &error));
    CRecoveryClaims claims(path, QString());
    EXPECT_TRUE(claims.Claim(10).empty());
}

TEST(RecoveryFolderTest, RecordRoundTrip) {
    RecoveryRecord record = SampleRecord();
    // The name is owner, song number and copy number: 0123456789abcdef, 7 and 3. Owner and song
    // number must equal the ones handed to Decode below, or the record is refused.
    record.m_strCopyName = QStringLiteral("0123456789abcdef-7-3.zel");
    record.m_nCopySize = 123;
    // A SHA-1 checksum in hex has 40 digits, and "a" is a valid one.
    record.m_copyHash = QByteArray(40, 'a');
    // Five whole numbers separated by spaces. The last is 2^64 - 1, the largest unsigned 64-bit
    // value, which neither a signed 64-bit integer nor a JSON number held as a double could carry
    // exactly.
    record.m_strFileStamp =
        QStringLiteral("536 1798761600123456789 1234 2049 18446744073709551615");
    std::optional<RecoveryRecord> back =
        RecoveryRecordFormat::Decode(RecoveryRecordFormat::Encode(record), u"0123456789abcdef", 7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_strPathName, record.m_strPathName);
    EXPECT_EQ(back->m_strTitle, record.m_strTitle);
    EXPECT_EQ(back->m_nProcessId, 4321);
    EXPECT_EQ(back->m_timeCopied, record.m_timeCopied);
    EXPECT_EQ(back->m_strCopyName, record.m_strCopyName);
    EXPECT_EQ(back->m_nCopySize, 123);
    EXPECT_EQ(back->m_copyHash, record.m_copyHash);
    EXPECT_EQ(back->m_strFileStamp, record.m_strFileStamp);
    // A record of an earlier editor, without it, is still one; a stamp that is no such line
    // is passed over.
    record.m_strFileStamp.clear();
    back =
        RecoveryRecordFormat::Decode(RecoveryRecordFormat::Encode(record), u"0123456789abcdef", 7);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->m_strFileStamp.isEmpty());
    // One word among the numbers spoils the stamp alone: the record still decodes, and the stamp
    // comes back empty. A bad stamp must not cost the user the song.
    record.m_strFileStamp = QStringLiteral("1 2 three 4 5");
    back =
        RecoveryRecordFormat::Decode(RecoveryRecordFormat::Encode(record), u"0123456789abcdef", 7);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->m_strFileStamp.isEmpty());
}

TEST(RecoveryFolderTest, RecordsThatAreNotOursAreRefused) {
    // The line breaks inside the raw string are plain JSON whitespace. Each refused case below is
    // derived from this record or replaces it altogether.
    const QByteArray good = R"({"format":"ZelEdit recovery 1","path":"/a.zel","title":"a.zel",
        "pid":1,"copied":"2026-12-16T13:26:23.000Z","copy":"0123456789abcdef-7-3.zel",
        "size":5,"sha1":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})";
    // The unchanged record must decode first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(RecoveryRecordFormat::Decode(good, u"0123456789abcdef", 7));
    // Changes a fresh copy of the good record. If the searched text does not occur, the bytes stay
    // good, Decode accepts them and the case fails, so a misspelt pattern shows up. The quotes in
    // a pattern matter: "/a.zel" with its quotes hits the path and leaves the title alone.
    const auto with = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not JSON", "TZEL;"},
        {"an array", "[1,2]"},
        {"cut short", good.left(good.size() / 2)},
        {"another format", with("recovery 1", "recovery 2")},
        {"relative path", with("\"/a.zel\"", "\"a.zel\"")},
        {"path not a string", with("\"/a.zel\"", "7")},
        {"negative size", with("\"size\":5", "\"size\":-5")},
        {"fractional pid", with("\"pid\":1", "\"pid\":1.5")},
        {"huge size", with("\"size\":5", "\"size\":1e300")},
        {"bad time", with("2026-12-16T13:26:23.000Z", "yesterday")},
        {"copy of another owner", with("0123456789abcdef-7-3", "fedcba9876543210-7-3")},
        {"copy of another song", with("0123456789abcdef-7-3", "0123456789abcdef-8-3")},
        {"copy outside the folder", with("0123456789abcdef-7-3.zel", "../x-7-3.zel")},
        {"short checksum", with("aaaaaaaaaa\"", "\"")},
        {"title missing", with("\"title\":\"a.zel\",", "")},
        {"too long", good + QByteArray(RecoveryRecordFormat::kMaxBytes, ' ')},
    };
    // Each altered record differs in one respect, so its refusal points to one check. The short
    // checksum loses 10 of its 40 digits. The overlong record only gains trailing spaces, which
    // JSON allows, so its length is the sole reason to refuse it.
    for (const auto& c : cases)
        EXPECT_FALSE(RecoveryRecordFormat::Decode(c.bytes, u"0123456789abcdef", 7)) << c.name;
}

TEST(RecoveryFolderTest, CopyThenRecordThenOldCopiesGo) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    CRecoveryFolder folder(path);
    QString error;
    // Song 3, copy 1. No call to PrepareRecoveryFolder or Open comes before it: the first write
    // makes the folder and takes the lock itself.
    ASSERT_TRUE(folder.WriteCopy(3, 1, kSong, SampleRecord(), &error)) << error.toStdString();
    const QString owner = folder.Owner();
    EXPECT_EQ(owner.size(), 16);
    EXPECT_EQ(FileNames(path),
              QStringList({owner + QStringLiteral("-3-1.zel"), owner + QStringLiteral("-3.rec"),
                           owner + QStringLiteral(".lock")}));
    EXPECT_EQ(ReadFile(path + u'/' + owner + QStringLiteral("-3-1.zel")), kSong);
    // Decoding with this owner and song number also proves that the record's copy name fits the
    // record's own file name.
    const std::optional<RecoveryRecord> record = RecoveryRecordFormat::Decode(
        ReadFile(path + u'/' + owner + QStringLiteral("-3.rec")), owner, 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_strCopyName, owner + QStringLiteral("-3-1.zel"));
    EXPECT_EQ(record->m_nCopySize, kSong.size());
    EXPECT_EQ(record->m_copyHash,
              QCryptographicHash::hash(kSong, QCryptographicHash::Sha1).toHex());

    const QByteArray newer = kSong + "1=d\r\n";
    // Copy 2 replaces copy 1, while the record keeps its name and now points to the new copy. At
    // no time should more than one copy of a song remain after a successful write.
    ASSERT_TRUE(folder.WriteCopy(3, 2, newer, SampleRecord(), &error));
    EXPECT_EQ(FileNames(path),
              QStringList({owner + QStringLiteral("-3-2.zel"), owner + QStringLiteral("-3.rec"),
                           owner + QStringLiteral(".lock")}));
    // The same bytes again: nothing is written.
    ASSERT_TRUE(folder.WriteCopy(3, 3, newer, SampleRecord(), &error));
    // Copy number 3 was offered but not used: with equal bytes the call succeeds and the file of
    // copy 2 stays in place.
    EXPECT_TRUE(QFile::exists(path + u'/' + owner + QStringLiteral("-3-2.zel")));

    // Takes away both the record and the copy. The lock stays, because it belongs to the folder
    // object and not to a song.
    folder.RemoveCopy(3);
    EXPECT_EQ(FileNames(path), QStringList({owner + QStringLiteral(".lock")}));
}

TEST(RecoveryFolderTest, LockGoesWithTheFolderObject) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    {
        CRecoveryFolder folder(path);
        // A null error pointer is allowed. Open alone takes the lock, before any song is written.
        ASSERT_TRUE(folder.Open(nullptr));
        EXPECT_TRUE(QFile::exists(path + u'/' + folder.Owner() + QStringLiteral(".lock")));
    }
    EXPECT_TRUE(FileNames(path).isEmpty());
}

// Claims: a running editor's songs stay its own; the songs of one that is gone (its process
// ended, or no lock at all) are claimed by one start only.
TEST(RecoveryFolderTest, OnlySongsOfEditorsThatAreGoneAreClaimed) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(PrepareRecoveryFolder(path, true, nullptr));
    const QString live = QStringLiteral("1111111111111111");
    const QString dead = QStringLiteral("2222222222222222");
    const QString lockless = QStringLiteral("3333333333333333");
    const QString own = QStringLiteral("4444444444444444");
    for (const QString& owner : {live, dead, lockless, own})
        PutSong(path, owner, 1, kSong, QStringLiteral("/songs/%1.zel").arg(owner));
    // Running editors (this one among them): their locks are held (here by this process).
    QLockFile liveLock(path + u'/' + live + QStringLiteral(".lock"));
    // With 0 a lock does not grow stale by age, so a long-running editor keeps its songs however
    // old its lock file is.
    liveLock.setStaleLockTime(0);
    ASSERT_TRUE(liveLock.tryLock(0));
    QLockFile ownLock(path + u'/' + own + QStringLiteral(".lock"));
    ownLock.setStaleLockTime(0);
    ASSERT_TRUE(ownLock.tryLock(0));
    WriteDeadLock(path + u'/' + dead + QStringLiteral(".lock"));

    // The second argument names the starting editor, whose own songs must not be offered to it.
    CRecoveryClaims claims(path, own);
    const std::vector<RecoveredSong> songs = claims.Claim(10);
    QStringList owners;
    for (const RecoveredSong& song : songs) {
        owners << song.m_strOwner;
        EXPECT_FALSE(song.m_bDamaged) << song.m_strOwner.toStdString();
        EXPECT_EQ(song.m_strPathName, QStringLiteral("/songs/%1.zel").arg(song.m_strOwner));
        EXPECT_EQ(ReadFile(song.m_strCopyPath), kSong);
    }
    // The order in which songs are offered is not part of what is tested, so the owners are sorted
    // before the comparison.
    owners.sort();
    EXPECT_EQ(owners, QStringList({dead, lockless}));

    // A second start at the same moment finds them claimed.
    CRecoveryClaims other(path, QStringLiteral("5555555555555555"));
    // The claims object above still holds both songs, so nothing is left for this one.
    EXPECT_TRUE(other.Claim(10).empty());

    // Discarded songs go; the one kept stays, and once let go is offered again.
    for (const RecoveredSong& song : songs)
        if (song.m_strOwner == dead)
            CRecoveryClaims::Discard(path, song);
    // Must come before the next claim: until then the lockless song is still held and would not be
    // offered. The same second object may try again after coming away empty.
    claims.Release();
    const std::vector<RecoveredSong> again = other.Claim(10);
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0].m_strOwner, lockless);
    other.Release();
    EXPECT_FALSE(QFile::exists(path + u'/' + dead + QStringLiteral("-1.rec")));
    EXPECT_TRUE(QFile::exists(path + u'/' + live + QStringLiteral("-1.rec")));
}

TEST(RecoveryFolderTest, TheNumberOfSongsOfferedIsBounded) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(PrepareRecoveryFolder(path, true, nullptr));
    const QString owner = QStringLiteral("6666666666666666");
    // Five songs under one owner and a limit of 3: the limit counts songs, not owners.
    for (int nId = 1; nId <= 5; ++nId)
        PutSong(path, owner, nId, kSong, QStringLiteral("/songs/%1.zel").arg(nId));
    CRecoveryClaims claims(path, QString());
    EXPECT_EQ(claims.Claim(3).size(), 3U);
}

// Damaged copies are offered as damaged, with the copy that is left (if any).
TEST(RecoveryFolderTest, DamagedCopiesAreOfferedAsDamaged) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(PrepareRecoveryFolder(path, true, nullptr));
    // Each case starts from an intact song and harms its record or its copy. bCopyLeft tells
    // whether a copy that can be offered remains afterwards.
    const struct {
        const char* owner;
        std::function<void(const QString& rec, const QString& copy)> damage;
        bool bCopyLeft;
    } cases[] = {
        {"a000000000000001",
         [](const QString&, const QString& copy) {
             // Leaves 20 of the 24 bytes, so the size no longer agrees with the record.
             WriteFile(copy, kSong.left(kSong.size() - 4)); // cut short
         },
         true},
        {"a000000000000002",
         [](const QString&, const QString& copy) {
             QByteArray bytes = kSong;
             bytes[0] = 'X'; // not a song (same size)
             WriteFile(copy, bytes);
         },
         true},
        {"a000000000000003",
         [](const QString&, const QString& copy) {
             QByteArray bytes = kSong;
             // Index 21, the "c" of "0=abc", becomes "x". Size and opening bytes stay right, so
             // only the checksum can tell.
             bytes[bytes.size() - 3] = 'x'; // changed behind the checksum
             WriteFile(copy, bytes);
         },
         true},
        {"a000000000000004", [](const QString& rec, const QString&) { WriteFile(rec, "{"); }, true},
        {"a000000000000005", [](const QString& rec, const QString&) { QFile::remove(rec); }, true},
        {"a000000000000006", [](const QString&, const QString& copy) { QFile::remove(copy); },
         false},
        {"a000000000000007",
         [](const QString&, const QString& copy) {
             // The name has to be free first, as QFile::link does not replace an existing file.
             QFile::remove(copy);
             // Reading /dev/zero never reaches an end, so a claim that followed the link could
             // hang or fill memory.
             QFile::link(QStringLiteral("/dev/zero"), copy); // not a plain file: not read
         },
         false},
    };
    for (const auto& c : cases) {
        const QString owner = QString::fromLatin1(c.owner);
        PutSong(path, owner, 1, kSong, QStringLiteral("/songs/x.zel"));
        // Both names must match what PutSong writes for song 1 with copy 1. Every case has an
        // owner of its own, so all the damaged songs lie side by side and one claim meets them
        // together.
        c.damage(path + u'/' + owner + QStringLiteral("-1.rec"),
                 path + u'/' + owner + QStringLiteral("-1-1.zel"));
    }
    CRecoveryClaims claims(path, QString());
    // The limit lies above the number of cases, so it cuts none off.
    const std::vector<RecoveredSong> songs = claims.Claim(20);
    // Exactly one song per case: a copy without a record and a record without a copy each still
    // count as one.
    ASSERT_EQ(songs.size(), std::size(cases));
    for (const auto& c : cases) {
        const auto it = std::find_if(songs.begin(), songs.end(), [&c](const RecoveredSong& s) {
            return s.m_strOwner == QString::fromLatin1(c.owner);
        });
        ASSERT_NE(it, songs.end()) << c.owner;
        EXPECT_TRUE(it->m_bDamaged) << c.owner;
        // An empty path is how a song says that no copy is left.
        EXPECT_EQ(!it->m_strCopyPath.isEmpty(), c.bCopyLeft) << c.owner;
        // Holds even where the record is unreadable or gone, so the time cannot rest on the record
        // alone.
        EXPECT_TRUE(it->m_timeCopied.isValid()) << c.owner;
    }
}

} // namespace
