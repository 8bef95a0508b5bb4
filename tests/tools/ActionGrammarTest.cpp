// The grammar of zeltool edit's actions has one source, its table: the README's table of
// actions lists the same forms, zeltool --help prints them, and the reader takes an example of
// each. Also the escapes of the actions' texts.
#include "tools/script/ActionGrammar.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/ZeltoolRun.h"
#include "tools/script/ActionText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the table of edit actions against the places that repeat it: the README, the help text,
// the name test and the command itself. AllForms flattens the table's rows and ReadmeForms reads
// the README's column, and the two are compared as sets in both directions. The examples of the
// rows are then checked form by form and passed to the real program. The last test runs
// UnescapeText with two different escape lists.
QStringList AllForms() {
    QStringList forms;
    for (const CActionForms& row : EditActionForms())
        forms += FormsOf(row);
    return forms;
}

// The forms in the first column of the README's table of actions (the table whose header is
// "| action | what it does |").
QStringList ReadmeForms() {
    QFile file(SourcePath(QStringLiteral("README.md")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QStringList forms;
    const qsizetype header = lines.indexOf(QStringLiteral("| action | what it does |"));
    EXPECT_GE(header, 0) << "no table of actions in README.md";
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    // Two lines are skipped, the header and the rule of dashes under it; the table ends at the
    // first line without a leading bar. Without a header, indexOf gives -1 and the loop does not
    // run.
    for (qsizetype i = header + 2; header >= 0 && i < lines.size(); ++i) {
        if (!lines[i].startsWith(u'|'))
            break;
        // A row starts with a bar, so section 0 is the empty text before it and section 1 is the
        // first column.
        const QString cell = lines[i].section(u'|', 1, 1);
        for (const QRegularExpressionMatch& m : code.globalMatch(cell))
            forms.append(m.captured(1));
    }
    return forms;
}

// Sorted because a QSet has no fixed order; a failure then lists the odd forms the same way on
// each run.
std::string Joined(QSet<QString> set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(u' ').toStdString();
}

TEST(ActionGrammar, TheReadmeListsExactlyTheFormsOfTheTable) {
    const QStringList table = AllForms();
    const QStringList readme = ReadmeForms();
    const QSet<QString> inTable(table.begin(), table.end());
    const QSet<QString> inReadme(readme.begin(), readme.end());
    EXPECT_EQ(Joined(inTable - inReadme), "") << "forms the README does not list";
    EXPECT_EQ(Joined(inReadme - inTable), "") << "forms of the README the table lacks";
    EXPECT_EQ(readme.size(), inReadme.size()) << "a form listed twice";
    // Two empty lists would pass the comparisons above; this lower bound rules that out.
    EXPECT_GE(table.size(), 19);
}

TEST(ActionGrammar, EachRowHasAnExampleOfEachFormWithEveryField) {
    // The match keeps the semicolon and the equals sign, so for a form with ";kind=" the example
    // must hold ";kind=" itself and not just the word.
    static const QRegularExpression field(QStringLiteral(";([a-z]+)="));
    for (const CActionForms& row : EditActionForms()) {
        const QStringList forms = FormsOf(row);
        const QStringList examples = ExamplesOf(row);
        SCOPED_TRACE(forms.join(u' ').toStdString());
        // An assertion, not an expectation: the loop below indexes examples with the positions of
        // forms.
        ASSERT_EQ(examples.size(), forms.size());
        for (qsizetype i = 0; i < forms.size(); ++i) {
            EXPECT_EQ(ActionName(examples[i]).toStdString(), ActionName(forms[i]).toStdString());
            EXPECT_TRUE(IsEditActionName(ActionName(forms[i])));
            for (const QRegularExpressionMatch& m : field.globalMatch(forms[i]))
                EXPECT_TRUE(examples[i].contains(m.captured(0))) << m.captured(0).toStdString();
        }
    }
    // Names are matched whole and with their case: "Key" and "key:Space" are refused although key
    // is an action.
    for (const char* name : {"bogus", "", "Key", "key:Space", "dialog"})
        EXPECT_FALSE(IsEditActionName(QString::fromUtf8(name))) << name;
}

TEST(ActionGrammar, HelpPrintsEveryFormAndFitsTheTerminal) {
    const QString help = EditActionsHelp();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Actions of edit"))) << help.toStdString();
    EXPECT_TRUE(help.endsWith(QStringLiteral("\n\n")));
    for (const QString& form : AllForms())
        EXPECT_TRUE(help.contains(u' ' + form)) << form.toStdString();
    for (const QString& line : help.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST(ActionGrammar, ZeltoolPrintsTheTableInItsHelp) {
    const ZeltoolResult r = RunZeltool({QStringLiteral("--help")});
    ASSERT_EQ(r.code, 0);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(u'\n' + EditActionsHelp())) << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("Options: --help, --version\n")));
}

// Every example is read before the song opens; the one bad action after them stops the run,
// named by its place, so the examples before it were all taken.
TEST(ActionGrammar, ZeltoolEditReadsEveryExample) {
    QStringList args = {QStringLiteral("edit"), QStringLiteral("never-opened.zel")};
    for (const CActionForms& row : EditActionForms())
        args += ExamplesOf(row);
    // The first two arguments are the command and the song, not actions. With N examples the bad
    // action is therefore number N + 1.
    const qsizetype count = args.size() - 2;
    args.append(QStringLiteral("bogus:1"));
    const ZeltoolResult r = RunZeltool(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("zeltool edit: action %1 \"bogus:1\": unknown action bogus\n")
                  .arg(count + 1)
                  .toStdString());
}

TEST(ActionText, EscapesAreReadAsTheCallerNamesThem) {
    static constexpr CTextEscape kFields[] = {{u';', u';'}, {u'\\', u'\\'}};
    const struct {
        const char* text;
        bool clipboard;     // CLIPBOARD_ESCAPES, else kFields
        const char* result; // nullptr: refused
        const char* error;
        char16_t unknown;
    } rows[] = {
        {"plain", true, "plain", "", 0},
        {"", true, "", "", 0},
        {"a\\nb\\r\\t\\\\", true, "a\nb\r\t\\", "", 0},
        {"a\\;b\\\\", false, "a;b\\", "", 0},
        {"a\\q", true, nullptr, "unknown escape \\q (known: \\n \\r \\t \\\\)", u'q'},
        {"a\\n", false, nullptr, "unknown escape \\n (known: \\; \\\\)", u'n'},
        {"a\\", true, nullptr, "a lone \\ at the end of the text (write \\\\)", 0},
        {"\\\\\\", false, nullptr, "a lone \\ at the end of the text (write \\\\)", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        QString error;
        // The mark shows whether UnescapeText touched the character: it must still be there after
        // a success, while a refusal must leave the unknown character, or a null one for a lone
        // backslash.
        QChar unknown(u'?');
        const std::optional<QString> result =
            row.clipboard
                ? UnescapeText(QString::fromUtf8(row.text), CLIPBOARD_ESCAPES, &error, &unknown)
                : UnescapeText(QString::fromUtf8(row.text), kFields, &error, &unknown);
        if (row.result) {
            ASSERT_TRUE(result.has_value()) << error.toStdString();
            EXPECT_EQ(result->toStdString(), row.result);
            EXPECT_EQ(unknown, QChar(u'?'));
        } else {
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(error.toStdString(), row.error);
            EXPECT_EQ(unknown, QChar(row.unknown));
        }
    }
}

} // namespace
