// Reading the actions of zeltool edit.
#include "tools/zeltool/EditActions.h"

#include "app/Commands.h"
#include "platform/VirtualKeys.h"
#include "tools/script/ActionGrammar.h"
#include "tools/script/ActionText.h"
#include "tools/script/KeyNames.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace {

// toLongLong accepts surrounding white space and a leading plus, so both are refused separately.
// The range is checked on the 64-bit number before it is narrowed to int, and *pValue changes only
// on success. Leading zeros pass: "007" is 7.
bool ParseInt(const QString& strText, int nMin, int nMax, int* pValue) {
    bool bOk = false;
    const qlonglong n = strText.toLongLong(&bOk, 10);
    if (!bOk || n < nMin || n > nMax || strText.trimmed() != strText || strText.startsWith(u'+'))
        return false;
    *pValue = static_cast<int>(n);
    return true;
}

// "X,Y" in client pixels, then the keys held as ",alt", ",shift+alt" and so on; the pointer
// may be anywhere, also outside the window.
bool ParsePoint(const QString& strArgs, QPoint* pPoint, Qt::KeyboardModifiers* pModifiers,
                QString* pError) {
    constexpr int kFar = 1'000'000;
    const QStringList parts = strArgs.split(u',');
    int x = 0, y = 0;
    // The number of parts is tested first, because parts[0] and parts[1] may be read only when it
    // holds.
    bool bOk = (parts.size() == 2 || parts.size() == 3) && ParseInt(parts[0], -kFar, kFar, &x) &&
               ParseInt(parts[1], -kFar, kFar, &y);
    Qt::KeyboardModifiers modifiers;
    if (bOk && parts.size() == 3) {
        // Each piece must match a name exactly, in lower case. A trailing plus or comma leaves an
        // empty piece, which fails like any unknown name; a repeated key just sets the same flag
        // again.
        for (const QString& key : parts[2].split(u'+')) {
            if (key == u"alt")
                modifiers |= Qt::AltModifier;
            else if (key == u"shift")
                modifiers |= Qt::ShiftModifier;
            else if (key == u"ctrl")
                modifiers |= Qt::ControlModifier;
            else
                bOk = false;
        }
    }
    if (!bOk) {
        *pError = QStringLiteral("expected X,Y (client pixels) or X,Y,KEYS (alt, shift, ctrl "
                                 "joined by +), got \"%1\"")
                      .arg(strArgs);
        return false;
    }
    *pPoint = QPoint(x, y);
    *pModifiers = modifiers;
    return true;
}

// Takes the modifier prefixes off first, then tries what is left as a named key, a function key
// and finally a single character. *pStroke is written only when one of them fits.
bool ParseKeyCombo(const QString& strCombo, KeyStroke* pStroke, QString* pError) {
    Qt::KeyboardModifiers modifiers;
    QString rest = strCombo;
    const std::pair<QString, Qt::KeyboardModifier> kModifiers[] = {
        {QStringLiteral("Shift+"), Qt::ShiftModifier},
        {QStringLiteral("Ctrl+"), Qt::ControlModifier},
        {QStringLiteral("Alt+"), Qt::AltModifier},
    };
    // Passes repeat until one removes nothing, so prefixes may come in any order: "Alt+Shift+x"
    // loses Alt+ in the first pass and Shift+ in the second. A prefix must be followed by
    // something, so "Ctrl+" alone is kept and ends as an unknown key.
    for (bool bFound = true; bFound;) {
        bFound = false;
        for (const auto& [prefix, modifier] : kModifiers) {
            // "Ctrl++" is Ctrl with the "+" key.
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= modifier;
                rest = rest.mid(prefix.size());
                bFound = true;
            }
        }
    }
    // The loop never removes the last character, so this is reached only when the combination was
    // empty from the start.
    if (rest.isEmpty()) {
        *pError = QStringLiteral("no key in \"%1\"").arg(strCombo);
        return false;
    }
    // A named key keeps its own text whatever modifiers are held: Ctrl+Enter still types "\r".
    for (const CNamedKey& named : NAMED_KEYS) {
        if (rest.compare(QString::fromUtf16(named.m_pName), Qt::CaseInsensitive) == 0) {
            pStroke->m_nKey = named.m_key;
            pStroke->m_modifiers = modifiers;
            pStroke->m_strText = QString::fromUtf16(named.m_pText);
            return true;
        }
    }
    // Needs at least two characters, so that "F" alone remains the letter. F12 gives n = 12 and
    // Key_F1 + 11; F13 fails the range and ends below as an unknown key.
    if (rest.size() >= 2 && rest.size() <= 3 && (rest[0] == u'F' || rest[0] == u'f')) {
        int n = 0;
        if (ParseInt(rest.mid(1), 1, 12, &n)) {
            pStroke->m_nKey = Qt::Key_F1 + n - 1;
            pStroke->m_modifiers = modifiers;
            pStroke->m_strText.clear();
            return true;
        }
    }
    // One UTF-16 unit is required, so a character stored as a surrogate pair is refused. A space
    // has to be written by its name, Space.
    if (rest.size() != 1 || !rest[0].isPrint() || rest[0].isSpace()) {
        *pError = QStringLiteral("unknown key %1").arg(rest);
        return false;
    }
    KeyStroke stroke = KeyStrokeForCharacter(rest[0]);
    stroke.m_modifiers = modifiers;
    const char16_t ch = rest[0].unicode();
    // Ctrl is tested before Shift, so Ctrl+Shift+a types the control character. When CtrlCharacter
    // returns 0, the text stays the plain character.
    if (modifiers & Qt::ControlModifier) {
        // Ctrl types a letter's control character (Ctrl+A types 1), as the editor reads it.
        if (const char16_t control = CtrlCharacter(ch))
            stroke.m_strText = QString(QChar(control));
    } else if ((modifiers & Qt::ShiftModifier) && ch >= u'a' && ch <= u'z') {
        // Only a to z change with Shift. Shift+1 still types "1", and "A" written without Shift+
        // types "A" with no modifier set.
        stroke.m_strText = rest.toUpper();
    }
    *pStroke = stroke;
    return true;
}

} // namespace

// Shared by type: and the single characters of key:. It sets no modifiers, so a capital in type:A
// arrives as the A key with the text "A" but without Shift.
KeyStroke KeyStrokeForCharacter(QChar ch) {
    KeyStroke stroke;
    stroke.m_strText = QString(ch);
    if (ch == u' ')
        stroke.m_nKey = Qt::Key_Space;
    else if (ch == u'\t')
        stroke.m_nKey = Qt::Key_Tab;
    else if (ch == u'\n' || ch == u'\r') {
        // A line feed and a carriage return both become the Return key typing "\r", the same
        // stroke that the name Enter gives.
        stroke.m_nKey = Qt::Key_Return;
        stroke.m_strText = QStringLiteral("\r");
    } else
        // Keys are named by the upper-case form of what they type, as keyboards report them.
        stroke.m_nKey = ch.toUpper().unicode();
    return stroke;
}

// The separator is a lower-case x, as in "400x300", unlike the comma of the resize action. Zero is
// a valid extent, and *pSize is left alone on failure.
bool ParseClientSize(const QString& strSize, QSize* pSize, QString* pError) {
    const QStringList parts = strSize.split(u'x');
    int w = 0, h = 0;
    if (parts.size() != 2 || !ParseInt(parts[0], 0, kMaxClientExtent, &w) ||
        !ParseInt(parts[1], 0, kMaxClientExtent, &h)) {
        *pError = QStringLiteral("expected WxH, each 0 to %1 pixels, got \"%2\"")
                      .arg(kMaxClientExtent)
                      .arg(strSize);
        return false;
    }
    *pSize = QSize(w, h);
    return true;
}

// Fills a local action and copies it out only at the end, so a failure leaves *pAction as it was
// and gives the reason in *pError.
bool ParseEditAction(const QString& strAction, EditAction* pAction, QString* pError) {
    EditAction action;
    action.m_strSource = strAction;
    const qsizetype colon = strAction.indexOf(u':');
    // Refuses both a missing colon (-1) and an empty name (0). Later colons belong to the
    // arguments: "type:a:b" types "a:b".
    if (colon <= 0) {
        *pError = QStringLiteral("not an action (NAME:ARGUMENTS)");
        return false;
    }
    const QString name = strAction.left(colon);
    const QString args = strAction.mid(colon + 1);
    // The table of actions says which names there are; each has its reading below.
    if (!IsEditActionName(name)) {
        *pError = QStringLiteral("unknown action %1").arg(name);
        return false;
    }

    if (name == u"key") {
        KeyStroke stroke;
        if (!ParseKeyCombo(args, &stroke, pError))
            return false;
        action.m_kind = EditAction::Key;
        action.m_keys.push_back(stroke);
    } else if (name == u"type") {
        // Each UTF-16 unit becomes a key press of its own, so a surrogate pair gives two. An empty
        // text is accepted and gives no presses.
        action.m_kind = EditAction::Type;
        for (const QChar ch : args)
            action.m_keys.push_back(KeyStrokeForCharacter(ch));
    } else if (name == u"press" || name == u"move" || name == u"release" || name == u"click" ||
               name == u"dblclick" || name == u"rdblclick") {
        if (!ParsePoint(args, &action.m_point, &action.m_modifiers, pError))
            return false;
        action.m_kind = name == u"press"      ? EditAction::Press
                        : name == u"move"     ? EditAction::Move
                        : name == u"release"  ? EditAction::Release
                        : name == u"click"    ? EditAction::Click
                        : name == u"dblclick" ? EditAction::DblClick
                                              : EditAction::RDblClick;
    } else if (name == u"wheel") {
        const QStringList parts = args.split(u',');
        // split() returns at least one part even for empty text, so parts[0] exists, and ParseInt
        // then refuses the empty text. "-120,right" gives the value -120 with the right button
        // held.
        if (parts.size() > 2 || !ParseInt(parts[0], -32768, 32767, &action.m_nValue) ||
            (parts.size() == 2 && parts[1] != u"right")) {
            *pError = QStringLiteral("expected DELTA or DELTA,right with DELTA from -32768 to "
                                     "32767, got \"%1\"")
                          .arg(args);
            return false;
        }
        action.m_kind = EditAction::Wheel;
        action.m_bRight = parts.size() == 2;
    } else if (name == u"hscroll" || name == u"vscroll") {
        const QStringList parts = args.split(u',');
        // The position may be any int. When it is left out, m_nPos keeps its initial value.
        if (parts.size() > 2 || !ParseInt(parts[0], 0, 8, &action.m_nValue) ||
            (parts.size() == 2 && !ParseInt(parts[1], INT_MIN, INT_MAX, &action.m_nPos))) {
            *pError = QStringLiteral("expected CODE or CODE,POS with CODE from 0 to 8, got \"%1\"")
                          .arg(args);
            return false;
        }
        action.m_kind = name == u"hscroll" ? EditAction::HScroll : EditAction::VScroll;
    } else if (name == u"command") {
        int nID = 0;
        const std::vector<unsigned> ids = AllCommandIds();
        // Being in range is not enough: the number must also be one of the program's commands. The
        // lower bound of 1 keeps the cast to unsigned from changing the value.
        if (!ParseInt(args, 1, 0xFFFF, &nID) ||
            std::find(ids.begin(), ids.end(), static_cast<unsigned>(nID)) == ids.end()) {
            *pError = QStringLiteral("unknown command ID %1").arg(args);
            return false;
        }
        action.m_kind = EditAction::Command;
        action.m_nValue = nID;
    } else if (name == u"clipboard") {
        // On a bad escape, UnescapeText has already put the reason in *pError, so the failure is
        // just passed on.
        const std::optional<QString> text = UnescapeText(args, CLIPBOARD_ESCAPES, pError);
        if (!text)
            return false;
        action.m_strText = *text;
        action.m_kind = EditAction::Clipboard;
    } else if (name == u"resize") {
        const QStringList parts = args.split(u',');
        int w = 0, h = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], 0, kMaxClientExtent, &w) ||
            !ParseInt(parts[1], 0, kMaxClientExtent, &h)) {
            *pError = QStringLiteral("expected W,H, each 0 to %1 pixels, got \"%2\"")
                          .arg(kMaxClientExtent)
                          .arg(args);
            return false;
        }
        action.m_kind = EditAction::Resize;
        action.m_size = QSize(w, h);
    } else if (name == u"event-dialog" || name == u"info-dialog") {
        action.m_kind = EditAction::DialogAnswer;
        // Keeps the whole action, name included, because the name tells which dialog the answer is
        // for. The fields are not examined here, so a malformed answer still counts as read at
        // this point.
        action.m_strText = strAction;
    } else {
        *pError = QStringLiteral("unknown action %1").arg(name);
        // Reached by a name that the table lists but no branch above reads. A new row in the table
        // therefore needs a branch here as well.
        return false;
    }
    *pAction = action;
    return true;
}
