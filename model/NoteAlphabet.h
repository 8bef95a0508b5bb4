// The note alphabet (string 512): the 50 characters a note cell may hold.
#pragma once

#include <QString>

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
