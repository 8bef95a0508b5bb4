// zeltool: the command-line companion of ZelEdit, for scripts and song collections.
#include "tools/script/ActionGrammar.h"
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include <QCoreApplication>
#include <memory>
#ifdef ZEL_HAVE_RENDER
#include <QGuiApplication>
#endif
#ifdef ZEL_HAVE_EDIT
#include <QApplication>
#endif

namespace {

// Runs the command named by the first argument and returns its exit code. The kind of Qt
// application depends on that command, so main compares the raw argv before Qt exists, creates the
// object, and only then reads the arguments through Qt. Requests for help or the version are
// answered before any command runs. Usage that was asked for goes to standard output with 0; a
// missing or unknown command sends it to standard error with 2.
const char16_t kUsage[] =
    u"usage: zeltool COMMAND [ARGS]\n"
    u"\n"
    u"Commands:\n"
    u"  check FILE...                 say for each file whether it is a song file\n"
    u"  dump [--no-align] FILE        the song as the editor opens it, as JSON\n"
    u"  format FILE [-o OUT]          the bytes the editor's Save writes\n"
    u"  vocab                         the event vocabulary, tab-separated\n"
    u"  render FILE -o OUT.png [--size WxH] [--first-col N] [--first-track N]\n"
    u"         [--cursor TRACK:COLUMN] [--anchor [TRACK:]COLUMN] [--zoom PERCENT]\n"
    u"         [--pin-labels]\n"
    u"                                paint the song as the editor shows it\n"
    u"  render FILE --pdf OUT.pdf [--landscape]\n"
    u"                                print the whole song on A4 pages into a PDF\n"
    u"  edit FILE [--size WxH] [--script SCRIPT] [-o OUT] [ACTION...]\n"
    u"                                replay keys, pointer and commands in the editor's\n"
    u"                                window (no display needed); the song, cursor,\n"
    u"                                selection, scroll bars, clipboard and messages\n"
    u"                                after them as JSON; -o saves the song as Save does\n"
    u"\n";

// The whole usage: the commands, the actions of edit from their table, the options.
QString Usage() {
    // kUsage ends with an empty line, which sets the list of edit actions apart from the commands.
    return QString::fromUtf16(kUsage) + EditActionsHelp() +
           QStringLiteral("Options: --help, --version\n");
}

#ifdef ZEL_HAVE_EDIT
// Qt's notes about the headless platform (no runtime folder, no window manager) are no concern
// of the user's: only its errors reach standard error.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& strMessage) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Err(QStringLiteral("zeltool: %1\n").arg(strMessage));
}
#endif

} // namespace

int main(int argc, char* argv[]) {
    // The argc test keeps argv[1] from being read when no command was given.
    const bool render = argc > 1 && qstrcmp(argv[1], "render") == 0;
    const bool edit = argc > 1 && qstrcmp(argv[1], "edit") == 0;
    std::unique_ptr<QCoreApplication> app;
#ifdef ZEL_HAVE_EDIT
    if (edit) {
        // The editor's windows run without a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application is constructed, so that messages from its start pass
        // through the filter too.
        qInstallMessageHandler(QuietMessages);
        app = std::make_unique<QApplication>(argc, argv);
    }
#endif
#ifdef ZEL_HAVE_RENDER
    if (render) {
        // Painting needs fonts but never a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    // Also serves render and edit in a build without them, which still need an application object
    // to get as far as their own error message below.
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeltool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEL_VERSION));

    // Read only after the application exists, since the GUI classes remove options that Qt itself
    // handles, such as -platform. mid(1) drops the program name.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        Err(Usage());
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        Out(Usage());
        return 0;
    }
    if (command == u"--version") {
        Out(QStringLiteral("zeltool %1\n").arg(QStringLiteral(ZEL_VERSION)));
        return 0;
    }
    // Wins wherever it stands after the command, even in the place of a value: "format FILE -o
    // --help" prints the usage and writes nothing.
    if (args.contains(QStringLiteral("--help"))) {
        Out(Usage());
        return 0;
    }
    if (command == u"check")
        return RunCheck(args);
    if (command == u"dump")
        return RunDump(args);
    if (command == u"format")
        return RunFormat(args);
    if (command == u"vocab")
        return RunVocab(args);
    // Outside the #ifdef, so a build without the command says so instead of calling it unknown;
    // render below does the same.
    if (edit) {
#ifdef ZEL_HAVE_EDIT
        return RunEdit(args);
#else
        Err(QStringLiteral(
            "zeltool: this build has no edit command (built without the windows)\n"));
        return 2;
#endif
    }
    if (render) {
#ifdef ZEL_HAVE_RENDER
        return RunRender(args);
#else
        Err(QStringLiteral("zeltool: this build has no render command (built without the view)\n"));
        return 2;
#endif
    }
    Err(QStringLiteral("zeltool: unknown command %1\n\n%2").arg(command, Usage()));
    return 2;
}
