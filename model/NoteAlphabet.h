// The note alphabet (string 512): the 50 characters a note cell may hold, and the walk over
// the tokens of one track's line.
#pragma once

#include <QString>
#include <QStringView>

#include <array>

const QString& NoteAlphabet();
bool IsNoteChar(QChar ch);
// A one-character text for a note cell; alphabet characters share one string, so a note
// token costs no allocation of its own for its text.
QString NoteText(QChar ch);

// The alphabet's ASCII characters as tables: loops over long lines look a character up here
// directly instead of calling IsNoteChar and NoteText for each one.
struct NoteAsciiTables {
    std::array<bool, 128> member{};
    std::array<QString, 128> text; // NoteText of each member
};
const NoteAsciiTables& NoteAscii();

// Walks the tokens of one track's line: onEvent(token) for each "[...]" (a "[" without "]"
// ends the line), onNote(ch) for each note character; anything else is skipped. A song's lines
// are hundreds of thousands of characters, nearly all ASCII notes: those are looked up in the
// tables directly.
template <typename OnEvent, typename OnNote>
void ScanTokenLine(QStringView strLine, OnEvent onEvent, OnNote onNote) {
    const NoteAsciiTables& ascii = NoteAscii();
    const qsizetype n = strLine.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = strLine[i];
        const char16_t u = ch.unicode();
        if (ch == u'[') {
            const qsizetype close = strLine.indexOf(u']', i);
            if (close < 0)
                return;
            onEvent(strLine.mid(i, close - i + 1));
            i = close + 1;
        } else {
            if (u < 128 ? ascii.member[u] : IsNoteChar(ch))
                onNote(ch);
            ++i;
        }
    }
}
