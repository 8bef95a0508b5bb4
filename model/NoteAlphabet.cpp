// Lookup tables for the note alphabet, built once from the string table.
#include "model/NoteAlphabet.h"

#include "app/resources/ResourceIds.h"
#include "platform/StringTable.h"

#include <array>

namespace {

struct AlphabetTables {
    QString alphabet;
    std::array<bool, 128> member{};
    std::array<QString, 128> text;

    AlphabetTables() : alphabet(LoadString(IDS_NOTE_ALPHABET)) {
        for (QChar ch : alphabet) {
            if (ch.unicode() < 128) {
                member[ch.unicode()] = true;
                text[ch.unicode()] = QString(ch);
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
        return Tables().member[u];
    return Tables().alphabet.contains(ch);
}

QString NoteText(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 128 && Tables().member[u])
        return Tables().text[u];
    return QString(ch);
}
