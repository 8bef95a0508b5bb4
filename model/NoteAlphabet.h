// The note alphabet (string 512): the 50 characters a note cell may hold.
#pragma once

#include <QString>

const QString& NoteAlphabet();
bool IsNoteChar(QChar ch);
// A one-character text for a note cell; alphabet characters share one string, so a note
// token costs no allocation of its own for its text.
QString NoteText(QChar ch);
