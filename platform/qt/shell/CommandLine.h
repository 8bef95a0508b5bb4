// The command line of a document application: a file to open or print, and the switches,
// written with a leading "/" or "-" in any letter case.
#pragma once

#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,       // no file: a new document
        FileOpen,      // a file name: open it
        FilePrint,     // "p" FILE: print to the default printer and end
        FilePrintTo,   // "pt" FILE PRINTER DRIVER PORT: print to that printer and end
        FileDDE,       // "dde": the desktop will ask for the file to open
        AppRegister,   // "Register", "Regserver": register the file type and end
        AppUnregister, // "Unregister", "Unregserver": remove the registration and end
    };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    // Every file named for FileOpen, the first one m_strFileName.
    QStringList m_fileNames;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    // Switches the application does not know, kept for a message.
    QStringList m_unknownSwitches;
};

// Parses the arguments after the program name.
CCommandLineInfo ParseCommandLine(const QStringList& args);
