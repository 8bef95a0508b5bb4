// Parsing of the command line: switches first decide the command, plain words fill the file
// name and then the printer, driver and port of "pt".
#include "platform/qt/shell/CommandLine.h"

namespace {

struct Switch {
    const char16_t* name;
    CCommandLineInfo::ShellCommand command;
};

constexpr Switch kSwitches[] = {
    {u"pt", CCommandLineInfo::FilePrintTo},
    {u"p", CCommandLineInfo::FilePrint},
    {u"dde", CCommandLineInfo::FileDDE},
    {u"Register", CCommandLineInfo::AppRegister},
    {u"Regserver", CCommandLineInfo::AppRegister},
    {u"Unregister", CCommandLineInfo::AppUnregister},
    {u"Unregserver", CCommandLineInfo::AppUnregister},
};

const Switch* FindSwitch(QStringView name) {
    for (const Switch& s : kSwitches)
        if (name.compare(QStringView(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// "-x" is always a switch. "/x" is one only when x is a known switch name: on this system an
// absolute path also begins with "/".
bool IsSwitch(const QString& arg) {
    if (arg.size() < 2)
        return false;
    if (arg.front() == u'-')
        return true;
    return arg.front() == u'/' && FindSwitch(QStringView(arg).mid(1)) != nullptr;
}

void ParseSwitch(const QString& name, CCommandLineInfo& info) {
    if (const Switch* s = FindSwitch(name))
        info.m_nShellCommand = s->command;
    else
        info.m_unknownSwitches.append(name);
}

} // namespace

CCommandLineInfo ParseCommandLine(const QStringList& args) {
    CCommandLineInfo info;
    QStringList words;
    for (const QString& arg : args) {
        if (IsSwitch(arg))
            ParseSwitch(arg.mid(1), info);
        else
            words.append(arg);
    }
    const auto word = [&words](qsizetype i) { return i < words.size() ? words.at(i) : QString(); };
    info.m_strFileName = word(0);
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        info.m_strPrinterName = word(1);
        info.m_strDriverName = word(2);
        info.m_strPortName = word(3);
    }
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty()) {
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_fileNames = words;
    }
    return info;
}
