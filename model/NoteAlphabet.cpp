// Lookup tables for the note alphabet, built once from the string table.
#include "model/NoteAlphabet.h"

#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <array>

namespace {

// The characters of one-character note texts. The texts refer to this storage instead of
// holding a copy, so copying or freeing one touches no reference count: reading a song makes
// a note text for every note.
constexpr std::array<char16_t, 128> kCharacters = [] {
    std::array<char16_t, 128> chars{};
    for (std::size_t i = 0; i < chars.size(); ++i)
        chars[i] = static_cast<char16_t>(i);
    return chars;
}();

struct AlphabetTables {
    QString alphabet;
    NoteAsciiTables ascii;

    AlphabetTables() : alphabet(LoadString(IDS_NOTE_ALPHABET)) {
        for (QChar ch : alphabet) {
            if (ch.unicode() < 128) {
                ascii.member[ch.unicode()] = true;
                ascii.text[ch.unicode()] = QString::fromRawData(
                    reinterpret_cast<const QChar*>(&kCharacters[ch.unicode()]), 1);
            }
        }
    }
};

const AlphabetTables& Tables() {
    static const AlphabetTables tables;
    return tables;
}

} // namespace

const QString& NoteAlphabet() {
    return Tables().alphabet;
}

bool IsNoteChar(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 128)
        return Tables().ascii.member[u];
    return Tables().alphabet.contains(ch);
}

QString NoteText(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 128 && Tables().ascii.member[u])
        return Tables().ascii.text[u];
    return QString(ch);
}

const NoteAsciiTables& NoteAscii() {
    return Tables().ascii;
}
