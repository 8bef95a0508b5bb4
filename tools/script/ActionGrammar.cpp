// The table of zeltool edit's actions and the --help text made from it.
#include "tools/script/ActionGrammar.h"

namespace {

// Help lines fit beside the forms' column: 46 characters at most.
const CActionForms kActionForms[] = {
    {u"key:COMBO",
     u"one key press: [Shift+][Ctrl+][Alt+] then a\n"
     u"character (a A 1 - /) or Left Right Up Down\n"
     u"Delete Backspace Space Insert Enter Tab\n"
     u"Escape Home End PageUp PageDown F1..F12",
     u"key:Ctrl+C"},
    {u"type:TEXT", u"each character a key press", u"type:abc"},
    {u"press:X,Y[,KEYS] move:X,Y[,KEYS] release:X,Y[,KEYS] click:X,Y[,KEYS]",
     u"left button down, pointer move, left button\nup, both; client pixels; KEYS are the keys\n"
     u"held, alt shift ctrl joined by + (alt+shift)",
     u"press:1,2,alt move:3,4,alt+shift release:3,4,alt click:5,6"},
    {u"dblclick:X,Y rdblclick:X,Y", u"a left or right double-click", u"dblclick:1,2 rdblclick:3,4"},
    {u"wheel:DELTA wheel:DELTA,right",
     u"a wheel turn, 120 a notch, positive away from\n"
     u"the user; with the right button held",
     u"wheel:120 wheel:-120,right"},
    {u"hscroll:CODE[,POS] vscroll:CODE[,POS]", u"a scroll-bar message, CODE 0-8",
     u"hscroll:1 vscroll:5,3"},
    {u"command:ID", u"a menu command (nothing while it is disabled)", u"command:57634"},
    {u"clipboard:TEXT", u"put TEXT on the clipboard (\\n \\r \\t \\\\)", u"clipboard:a\\tb"},
    {u"resize:W,H", u"resize the view's client area", u"resize:400,300"},
    {u"event-dialog:cancel event-dialog:ok[;kind=K][;number=N][;item=I][;text=T]",
     u"the answer for the next event dialog\n(Cancel when none is queued)",
     u"event-dialog:cancel event-dialog:ok;kind=1;number=2;item=3;text=x\\;y"},
    {u"info-dialog:cancel "
     u"info-dialog:ok[;title=T][;builder=B][;comment=C][;device=D][;timebase=X]",
     u"the answer for the next song info dialog\n(Cancel when none is queued)",
     u"info-dialog:cancel "
     u"info-dialog:ok;title=t;builder=b;comment=c\\nd;device=d;timebase=480"},
};

// Empty pieces are dropped, so a doubled or trailing separator in the table adds no blank form.
// For the same reason a help text cannot contain an empty line.
QStringList Split(const char16_t* pText, QChar separator) {
    return QString::fromUtf16(pText).split(separator, Qt::SkipEmptyParts);
}

} // namespace

// The span refers to the static table itself, so it stays valid for the whole run and nothing
// needs freeing.
std::span<const CActionForms> EditActionForms() {
    return kActionForms;
}

QStringList FormsOf(const CActionForms& row) {
    return Split(row.m_pForms, u' ');
}

// The space is the separator, so an example cannot contain one.
QStringList ExamplesOf(const CActionForms& row) {
    return Split(row.m_pExamples, u' ');
}

// Only the first colon counts: "key:a:b" gives "key". Text without a colon is returned whole, and
// text that starts with one gives an empty name.
QString ActionName(QStringView strAction) {
    const qsizetype colon = strAction.indexOf(u':');
    return (colon < 0 ? strAction : strAction.left(colon)).toString();
}

// The names are taken from the forms, so a new row makes its names known here without a second
// list. The comparison is case-sensitive: "Key" is not an action.
bool IsEditActionName(QStringView name) {
    for (const CActionForms& row : kActionForms) {
        for (const QString& form : FormsOf(row)) {
            if (ActionName(form) == name)
                return true;
        }
    }
    return false;
}

QString EditActionsHelp() {
    constexpr qsizetype kHelpColumn = 32;
    // Help text of 46 characters that begins at column 32 ends at 78, inside this width.
    constexpr qsizetype kWidth = 79;
    const QString indent(kHelpColumn, u' ');
    QString help = QStringLiteral("Actions of edit (one an argument, then one a line of SCRIPT, - "
                                  "for stdin):\n");
    for (const CActionForms& row : kActionForms) {
        // The forms fill lines of their own; the help begins beside the last one when it fits.
        QStringList lines;
        QString line = QStringLiteral(" ");
        for (const QString& form : FormsOf(row)) {
            if (line.size() > 1 && line.size() + 1 + form.size() > kWidth) {
                lines.append(line);
                line = QStringLiteral(" ");
            }
            line += u' ' + form;
        }
        const QStringList helpLines = Split(row.m_pHelp, u'\n');
        qsizetype next = 0;
        // At most 30 characters may stand here, which leaves two spaces or more before the help. "
        // " plus " key:COMBO" is 11 and is padded to 32; the press row is 70 long, so its help
        // starts on the next line. front() requires each row to have some help text.
        if (line.size() < kHelpColumn - 1) {
            line = line.leftJustified(kHelpColumn) + helpLines.front();
            next = 1;
        }
        lines.append(line);
        // Starts at 1 when the first help line already stands beside the forms, otherwise at 0, so
        // no line is lost or repeated.
        for (qsizetype i = next; i < helpLines.size(); ++i)
            lines.append(indent + helpLines[i]);
        help += lines.join(u'\n') + u'\n';
    }
    return help + u'\n';
}
