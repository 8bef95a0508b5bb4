// Message boxes captioned with the application name, through a hook that the window layer
// (or a test) installs; without one nothing is shown and the default answer is given.
#pragma once

#include <QString>
#include <functional>
#include <vector>

// Buttons and icons, combined with |.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
// Ours: "上書き保存" (IDYES), "名前を付けて保存" (IDNO), "キャンセル" (IDCANCEL, the default).
inline constexpr unsigned MB_OVERWRITESAVEASCANCEL = 0x7;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// The second button (No of Yes/No) as the default one.
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

using MessageBoxHook =
    std::function<int(const QString& strText, const QString& strCaption, unsigned nType)>;

// Installs a hook and returns the one it replaces.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Shows strText captioned "ZelEdit" and returns the answer. Without a hook: IDOK for an OK
// box, IDCANCEL for one that can be cancelled, IDNO for yes/no.
int AfxMessageBox(const QString& strText, unsigned nType = MB_OK | MB_ICONEXCLAMATION);
int AfxMessageBox(unsigned nIDPrompt, unsigned nType = MB_OK | MB_ICONEXCLAMATION);
// The same with an informative text under the main one (the file a message is about, where
// several files may give the same message).
int AfxMessageBox(const QString& strText, const QString& strInformative, unsigned nType);

// The informative text of the box a hook is showing; empty outside a hook and for a box
// without one. (A side value, so that hooks keep their three parameters.)
const QString& MessageBoxInformativeText();

// A hook that records every message, for tests and tools.
struct MessageLog {
    struct Entry {
        QString text;
        QString caption;
        unsigned type;
        QString informative = QString();
    };
    std::vector<Entry> entries;
    int answer = IDOK;
};

// Installs a hook that records into log and answers log.answer; restores the old hook when
// it goes out of scope.
class ScopedMessageLog {
public:
    ScopedMessageLog();
    ~ScopedMessageLog();
    ScopedMessageLog(const ScopedMessageLog&) = delete;
    ScopedMessageLog& operator=(const ScopedMessageLog&) = delete;
    MessageLog log;

private:
    MessageBoxHook m_previous;
};
