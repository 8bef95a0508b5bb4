// zeledit: the editor's entry point.
#include "app/ZelEditApp.h"
#include "platform/qt/shell/QtClipboard.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt ends the program with a terse message when it finds no display; say what to do.
bool HasDisplay() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::fputs(
            "zeledit: 画面が見つかりません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。\n"
            "デスクトップで起動するか、次のように仮想画面で起動してください:\n"
            "  xvfb-run -a zeledit [FILE]\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Copy and paste go through the system clipboard, shared with other programs.
    CQtClipboard clipboard;
    AfxSetClipboard(&clipboard);
    CZelEditApp::InitApplication(app);
    CZelEditApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1)))
        return theApp.ExitCode();
    return QApplication::exec();
}
