// The actions of zeltool edit as they are written ("key:Ctrl+C", "click:35,30", ...) and
// what one holds once read: which input it is and its arguments.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>
#include <vector>

// One key press as a keyboard delivers it: the key, the modifiers held, and the text it
// produces (empty for keys that produce none).
struct KeyStroke {
    int m_nKey = 0;
    Qt::KeyboardModifiers m_modifiers;
    QString m_strText;
};

struct EditAction {
    enum Kind {
        Key,         // m_keys: one stroke
        Type,        // m_keys: one stroke per character
        Press,       // m_point
        Move,        // m_point
        Release,     // m_point
        Click,       // m_point
        DblClick,    // m_point
        RDblClick,   // m_point
        Wheel,       // m_nValue (the delta), m_bRight
        HScroll,     // m_nValue (the code), m_nPos
        VScroll,     // m_nValue (the code), m_nPos
        Command,     // m_nValue (the command id)
        Clipboard,   // m_strText
        Resize,      // m_size
        DialogAnswer // m_strText: the whole action, for the dialogs' answer queue
    };
    Kind m_kind = Key;
    QString m_strSource; // the action as written
    QString m_strOrigin; // where it was written, for messages: "" or " (script line 7)"
    std::vector<KeyStroke> m_keys;
    QPoint m_point;
    Qt::KeyboardModifiers m_modifiers; // held with a pointer action
    int m_nValue = 0;
    int m_nPos = 0;
    bool m_bRight = false;
    QString m_strText;
    QSize m_size;
};

// Reads one action; false with the reason in *pError ("unknown key Foo").
bool ParseEditAction(const QString& strAction, EditAction* pAction, QString* pError);

// Reads "WxH" (as --size takes it); false when it is no size the view can take.
bool ParseClientSize(const QString& strSize, QSize* pSize, QString* pError);

// The key press that types one character.
KeyStroke KeyStrokeForCharacter(QChar ch);

// The largest client area a session makes, in each direction.
inline constexpr int kMaxClientExtent = 4096;
