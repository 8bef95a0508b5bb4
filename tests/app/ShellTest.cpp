// Tests of the shell's pieces that need no song window: the command line, the recent-file
// list's names, the desktop registration and its removal.
#include "tests/app/AppTestSupport.h"

#include "app/ShellRegistration.h"
#include "platform/os/SystemDesktop.h"
#include "platform/qt/shell/CommandLine.h"
#include "platform/qt/shell/ProgressWindow.h"
#include "platform/qt/shell/RecentFileList.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each row gives the words of a command line and the command, file and printer they must yield.
// Switches start with "/" or "-" and ignore case; an unknown one is skipped without touching the
// words around it.
TEST(CommandLineTest, SwitchesAndWords) {
    using C = CCommandLineInfo;
    // Plain words fill the file first and then the printer, wherever the switch stands: "/pt a.zel
    // out.pdf" and "a.zel -pt lp0" both end with a file and a printer.
    const struct {
        QStringList args;
        C::ShellCommand command;
        QString file;
        QString printer;
    } cases[] = {
        {{}, C::FileNew, {}, {}},
        {{QStringLiteral("song.zel")}, C::FileOpen, QStringLiteral("song.zel"), {}},
        // An absolute path is a file, not a switch.
        {{QStringLiteral("/home/u/song.zel")}, C::FileOpen, QStringLiteral("/home/u/song.zel"), {}},
        {{QStringLiteral("/p"), QStringLiteral("a.zel")},
         C::FilePrint,
         QStringLiteral("a.zel"),
         {}},
        {{QStringLiteral("-P"), QStringLiteral("a.zel")},
         C::FilePrint,
         QStringLiteral("a.zel"),
         {}},
        {{QStringLiteral("/pt"), QStringLiteral("a.zel"), QStringLiteral("out.pdf"),
          QStringLiteral("drv"), QStringLiteral("port")},
         C::FilePrintTo,
         QStringLiteral("a.zel"),
         QStringLiteral("out.pdf")},
        {{QStringLiteral("a.zel"), QStringLiteral("-pt"), QStringLiteral("lp0")},
         C::FilePrintTo,
         QStringLiteral("a.zel"),
         QStringLiteral("lp0")},
        {{QStringLiteral("/dde")}, C::FileDDE, {}, {}},
        {{QStringLiteral("/Register")}, C::AppRegister, {}, {}},
        {{QStringLiteral("-regserver")}, C::AppRegister, {}, {}},
        {{QStringLiteral("/UNREGISTER")}, C::AppUnregister, {}, {}},
        {{QStringLiteral("-Unregserver")}, C::AppUnregister, {}, {}},
        {{QStringLiteral("-nosuchswitch"), QStringLiteral("b.zel")},
         C::FileOpen,
         QStringLiteral("b.zel"),
         {}},
    };
    for (const auto& c : cases) {
        // Names the failing row by its arguments, as the checks below are the same for all rows.
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CCommandLineInfo info = ParseCommandLine(c.args);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
    }
    // Every file of a start that opens files; the first is the file name.
    const CCommandLineInfo several =
        ParseCommandLine({QStringLiteral("a.zel"), QStringLiteral("-x"), QStringLiteral("b.zel")});
    EXPECT_EQ(several.m_nShellCommand, C::FileOpen);
    // The unknown switch between the two files is dropped and does not end the list.
    EXPECT_EQ(several.m_fileNames, (QStringList{QStringLiteral("a.zel"), QStringLiteral("b.zel")}));
    // The list is for starts that open files. A print start has its file in m_strFileName alone.
    EXPECT_TRUE(
        ParseCommandLine({QStringLiteral("/p"), QStringLiteral("a.zel")}).m_fileNames.isEmpty());
    const CCommandLineInfo printTo =
        ParseCommandLine({QStringLiteral("/pt"), QStringLiteral("a.zel"), QStringLiteral("p"),
                          QStringLiteral("drv"), QStringLiteral("port")});
    // After /pt the third and fourth words are the driver and the port.
    EXPECT_EQ(printTo.m_strDriverName, QStringLiteral("drv"));
    EXPECT_EQ(printTo.m_strPortName, QStringLiteral("port"));
}

TEST(RecentFileListTest, DisplayNames) {
    // Room for 4 names, so none of the three added here is pushed out.
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4);
    list.Add(QStringLiteral("/home/user/music/songs/archive/2024/a.zel"));
    list.Add(QStringLiteral("/tmp/b.zel"));
    list.Add(QStringLiteral("/work/c.zel"));
    // The newest file comes first, so index 0 is c.zel, added last. It lies in the folder passed
    // in, and is shown by its bare name.
    EXPECT_EQ(list.GetDisplayName(0, QStringLiteral("/work")), QStringLiteral("c.zel"));
    // A file elsewhere keeps its full path when that is short.
    EXPECT_EQ(list.GetDisplayName(1, QStringLiteral("/work")), QStringLiteral("/tmp/b.zel"));
    // A long path loses folders from the middle: user, music and songs give way to "...", while
    // the first folder, the last two and the file name stay. That takes 41 characters down to 28.
    EXPECT_EQ(list.GetDisplayName(2, QStringLiteral("/work")),
              QStringLiteral("/home/.../archive/2024/a.zel"));
}

TEST(ShellRegistrationTest, ExecArgumentIsQuotedWhereNeeded) {
    // The expected texts are C++ literals, so "a\\\\$b" means two backslashes in the entry. The
    // dollar sign needs one inside the quotes, and the desktop entry format needs each backslash
    // in a value doubled. A percent sign is doubled because it starts a field code, and this alone
    // asks for no quotes.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/zeledit", "/usr/bin/zeledit"},
        {"/opt/My Apps/zeledit", "\"/opt/My Apps/zeledit\""},
        {"/opt/a$b/zeledit", "\"/opt/a\\\\$b/zeledit\""},
        {"/opt/100%/zeledit", "/opt/100%%/zeledit"},
        {"/opt/it's/zeledit", "\"/opt/it's/zeledit\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec))
            << c.path;
}

namespace {

// Gives an empty string when the program is not on the PATH; the tests check for that before they
// rely on a tool.
QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The type of a file in the shared-mime-info database below $XDG_DATA_HOME and
// $XDG_DATA_DIRS, as the desktop sees it: Qt's database (Qt's file dialogs, Qt-based file
// managers) and GLib's (GTK file choosers, GNOME's and Xfce's file managers), each asked from
// a fresh process, which reads the database as it is now. Not `xdg-mime query filetype`:
// outside a desktop session it asks `mimetype` when installed and otherwise `file`, which
// knows nothing of that database.
struct FileTypes {
    QString m_strQt;
    // Stays empty when gio prints no line for the attribute, which then fails the comparison with
    // any type.
    QString m_strGio;
};

QString RunForOutput(const QString& program, const QStringList& args) {
    QProcess process;
    // GLib looks the type up itself, without asking a desktop session's file services.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the test's own environment, so XDG_DATA_HOME and the rest still reach the
    // program.
    env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    // Also false when the program could not be started. The text returned is no MIME type, so the
    // caller's comparison fails and shows the reason.
    if (!process.waitForFinished())
        return QStringLiteral("(did not finish)");
    // Only standard output is returned; the exit code and the error output are not looked at.
    return QString::fromUtf8(process.readAllStandardOutput());
}

FileTypes QueryFileType(const QString& path) {
    FileTypes types;
    // The probe ends its line with a newline, which trimmed takes off.
    types.m_strQt = RunForOutput(QStringLiteral(ZEL_MIME_PROBE), {path}).trimmed();
    // "gio info" prints its attributes one a line: "  standard::content-type: TYPE".
    const QString info =
        RunForOutput(Tool("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                   QStringLiteral("standard::content-type"), path});
    // The attribute's name contains colons itself, so the line is matched by the whole key and not
    // split at a colon. From "  standard::content-type: text/plain" the loop keeps "text/plain".
    const QString key = QStringLiteral("standard::content-type:");
    for (const QString& line : info.split(u'\n'))
        if (line.trimmed().startsWith(key))
            types.m_strGio = line.trimmed().mid(key.size()).trimmed();
    return types;
}

const QStringList kRegistrationFiles{
    QStringLiteral("applications/" ZEL_APP_ID ".desktop"),
    QStringLiteral("mime/packages/zeledit.xml"),
    QStringLiteral("icons/hicolor/16x16/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/32x32/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/48x48/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/64x64/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/128x128/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/256x256/apps/zeledit.png"),
    QStringLiteral("icons/hicolor/16x16/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/32x32/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/48x48/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/64x64/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/128x128/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/256x256/mimetypes/application-x-zelnote.png"),
    QStringLiteral("icons/hicolor/scalable/apps/zeledit.svg"),
    QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-zelnote.svg"),
};

} // namespace

TEST_F(AppTest, RegistrationMakesTheFileTypeKnownToTheDesktop) {
    if (!HasXdgDesktop())
        GTEST_SKIP() << "no freedesktop.org desktop in this build (portable fallbacks)";
    ASSERT_FALSE(Tool("gio").isEmpty()) << "gio missing: scripts/setup.sh installs it";
    ASSERT_FALSE(Tool("update-mime-database").isEmpty())
        << "update-mime-database missing: scripts/setup.sh installs it";
    // Every start registers the type: begin from a data home that earlier tests left empty.
    ASSERT_TRUE(QDir(TestDataHome()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(TestDataHome()));
    const QString song = CopySong(QStringLiteral("song.zel"));
    const FileTypes before = QueryFileType(song);
    EXPECT_EQ(before.m_strQt, QStringLiteral("text/plain"));
    EXPECT_EQ(before.m_strGio, QStringLiteral("text/plain"));
    EXPECT_FALSE(Start({QStringLiteral("/Register")}));
    EXPECT_EQ(m_app->ExitCode(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    const QString home = TestDataHome();
    for (const QString& file : kRegistrationFiles)
        EXPECT_TRUE(QFileInfo::exists(home + u'/' + file)) << file.toStdString();

    const QString desktop = home + QStringLiteral("/applications/" ZEL_APP_ID ".desktop");
    const QString entry = QString::fromUtf8(ReadBytes(desktop));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/usr/bin/zeledit %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-zelnote;\n")));
    // The folder with the template, where it exists; never one that does not.
    const QString workDir = TemplateFolder(QStringLiteral("/usr/bin/zeledit"));
    if (QFileInfo(workDir).isDir())
        EXPECT_TRUE(entry.contains(QStringLiteral("\nPath=") + workDir + u'\n'));
    else
        EXPECT_FALSE(entry.contains(QStringLiteral("\nPath=")));
    EXPECT_TRUE(ReadBytes(home + QStringLiteral("/mime/packages/zeledit.xml"))
                    .contains("<comment>Zelnote Data Files (*.zel)</comment>"));

    if (!Tool("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.start(Tool("desktop-file-validate"), {desktop});
        ASSERT_TRUE(validate.waitForFinished());
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    const FileTypes registered = QueryFileType(song);
    EXPECT_EQ(registered.m_strQt, QStringLiteral("application/x-zelnote"));
    EXPECT_EQ(registered.m_strGio, QStringLiteral("application/x-zelnote"));

    // A start with nothing to change writes nothing.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        QFile file(desktop);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    Stop();
    EXPECT_FALSE(Start({QStringLiteral("/Register")}));
    EXPECT_EQ(QFileInfo(desktop).lastModified(), past);

    Stop();
    EXPECT_FALSE(Start({QStringLiteral("/Unregister")}));
    for (const QString& file : kRegistrationFiles)
        EXPECT_FALSE(QFileInfo::exists(home + u'/' + file)) << file.toStdString();
    // Without the registration neither database knows the type: the probes tell them apart.
    const FileTypes unregistered = QueryFileType(song);
    EXPECT_EQ(unregistered.m_strQt, QStringLiteral("text/plain"));
    EXPECT_EQ(unregistered.m_strGio, QStringLiteral("text/plain"));
}

TEST_F(AppTest, UnregisterReportsWhetherEverythingWasRemoved) {
    if (!HasXdgDesktop())
        GTEST_SKIP() << "no freedesktop.org desktop in this build (portable fallbacks)";
    const QString home = TestDataHome();
    const QString desktop = home + QStringLiteral("/applications/" ZEL_APP_ID ".desktop");
    const struct {
        const char* name;
        bool bBlock; // a folder in the desktop entry's place cannot be removed as a file
        const char16_t* report;
        int nExitCode;
    } cases[] = {
        {"all removed", false, u"ファイルの種類 (*.zel) の登録を削除しました。", 0},
        {"one stays", true, u"ファイルの種類 (*.zel) の登録の一部を削除できませんでした。", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Start({QStringLiteral("/Register")}));
        Stop();
        if (c.bBlock) {
            ASSERT_TRUE(QFile::remove(desktop));
            ASSERT_TRUE(QDir().mkpath(desktop + QStringLiteral("/inside")));
        }
        m_messages->log.entries.clear();
        EXPECT_FALSE(Start({QStringLiteral("/Unregister")}));
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf16(c.report)});
        ASSERT_EQ(m_messages->log.entries.size(), 1u);
        EXPECT_EQ(m_messages->log.entries[0].caption, QStringLiteral("ZelEdit"));
        EXPECT_EQ(m_app->ExitCode(), c.nExitCode);
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/mime/packages/zeledit.xml")));
        Stop();
        QDir(desktop).removeRecursively();
    }
}

// A job shorter than half a second shows nothing; a longer one shows its window from then
// on, with the values it is given (never going back), until its end; a job handed in while
// one runs joins it.
TEST(ProgressWindowTest, ShowsOnlyJobsThatLastHalfASecond) {
    qint64 now = 1000;
    CProgressWindow progress([&now] { return now; });
    progress.Begin(CProgress::OPENING, QStringLiteral("/songs/short.zel"));
    for (int step = 0; step <= CProgress::STEPS; step += 100) {
        now += 40;
        progress.Step(step);
        EXPECT_EQ(progress.Window(), nullptr) << step;
    }
    progress.End();

    progress.Begin(CProgress::SAVING, QStringLiteral("/songs/long.zel"));
    progress.Step(100);
    EXPECT_EQ(progress.Window(), nullptr);
    now += CProgressWindow::DELAY_MS;
    progress.Step(300);
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_TRUE(progress.Window()->isModal());
    EXPECT_EQ(progress.Value(), 300);
    const QList<QLabel*> labels = progress.Window()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("long.zel を保存しています..."));
    progress.Step(200);
    EXPECT_EQ(progress.Value(), 300);
    progress.Begin(CProgress::OPENING, QStringLiteral("/songs/other.zel"));
    progress.Step(600);
    progress.End();
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_EQ(progress.Value(), 600);
    progress.End();
    EXPECT_EQ(progress.Window(), nullptr);
    progress.Step(700);
    EXPECT_EQ(progress.Window(), nullptr);
}

// A plain start registers the file type only where no desktop entry opens it yet: an entry
// of the package (system data folders) or one of the user's own is left to do its work, and
// no per-user copy comes to shadow it. /Register writes the user's copy in any case.
TEST_F(AppTest, APlainStartRegistersOnlyWhereNoEntryOpensTheType) {
    if (!HasXdgDesktop())
        GTEST_SKIP() << "no freedesktop.org desktop in this build (portable fallbacks)";
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    const QByteArray previousDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
    const QString home = TestDataHome();
    const QString ours = home + QStringLiteral("/applications/" ZEL_APP_ID ".desktop");
    const QByteArray opener = "[Desktop Entry]\nType=Application\nName=x\nExec=x %f\n"
                              "MimeType=text/plain;application/x-zelnote;\n";
    const struct {
        const char* name;
        const char* where; // "system", "user": data folder of the file; null: none
        const char* file;  // below applications/
        QByteArray contents;
        bool bRegisters;
    } cases[] = {
        {"no entry", nullptr, nullptr, {}, true},
        {"the package's entry", "system", "io.github.zeledit.ZelEdit.desktop", opener, false},
        {"another program's entry in a subfolder", "system", "kde/other.desktop", opener, false},
        {"the user's own entry", "user", "mine.desktop", opener, false},
        {"named by the cache", "system", "mimeinfo.cache",
         "[MIME Cache]\napplication/x-zelnote=cached.desktop;\n", false},
        {"an entry for other types", "system", "other.desktop",
         "[Desktop Entry]\nType=Application\nName=x\nExec=x\nMimeType=text/plain;\n", true},
        {"an entry starting in a folder that is gone", "system", "gone.desktop",
         opener + "Path=/nonexistent/zeledit\n", true},
    };
    CopyTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home + QStringLiteral("/applications")).removeRecursively();
        QDir(system.path()).removeRecursively();
        QDir().mkpath(system.path());
        if (c.where) {
            const QString folder = QString::fromUtf8(c.where) == u"user" ? home : system.path();
            const QString path =
                folder + QStringLiteral("/applications/") + QString::fromUtf8(c.file);
            QDir().mkpath(QFileInfo(path).absolutePath());
            WriteBytes(path, c.contents);
            if (QString::fromUtf8(c.file) == u"mimeinfo.cache")
                WriteBytes(folder + QStringLiteral("/applications/cached.desktop"),
                           "[Desktop Entry]\nType=Application\nName=x\nExec=x %f\n");
        }
        ASSERT_TRUE(Start());
        EXPECT_EQ(QFileInfo::exists(ours), c.bRegisters);
        Stop();
        // /Register writes the user's entry whatever the desktop has.
        EXPECT_FALSE(Start({QStringLiteral("/Register")}));
        EXPECT_EQ(m_app->ExitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(ours));
        Stop();
    }
    QDir(home + QStringLiteral("/applications")).removeRecursively();
    qputenv("XDG_DATA_DIRS", previousDirs);
}

// The entry names the window's class, so that a desktop groups the windows under it, and
// starts the editor in a folder only where that folder exists.
TEST(DesktopEntryTest, NamesTheWindowClassAndOnlyAFolderThatExists) {
    QTemporaryDir work;
    const QString withFolder =
        QString::fromUtf8(DesktopEntry(QStringLiteral("/usr/bin/zeledit"), work.path()));
    EXPECT_TRUE(withFolder.contains(QStringLiteral("\nPath=") + work.path() + u'\n'));
    // Qt's X11 windows take the application's name as their class (WM_CLASS "zeledit",
    // "ZelEdit"); Wayland uses the desktop file name.
    EXPECT_TRUE(withFolder.contains(QStringLiteral("\nStartupWMClass=") +
                                    QCoreApplication::applicationName() + u'\n'));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(ZEL_APP_ID));
    const QString without = QString::fromUtf8(
        DesktopEntry(QStringLiteral("/usr/bin/zeledit"), QStringLiteral("/nonexistent/share")));
    EXPECT_FALSE(without.contains(QStringLiteral("Path=")));
    EXPECT_TRUE(without.contains(QStringLiteral("\nExec=/usr/bin/zeledit %f\n")));
}
