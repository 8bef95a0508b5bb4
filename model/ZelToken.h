// ZelToken: one token as a value (a note cell or an event), as the gap model hands it out,
// and its text forms. Fillers have no identity there: a position is a track and an index,
// never a node.
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>

struct ZelToken {
    std::uint8_t m_nType = TYPE_NULL;
    std::int32_t m_nIndex = 0;
    QString m_strText; // a note cell's one character, or an event's value text

    bool IsNote() const { return m_nType == TYPE_NOTE; }
    // A Null event that carries nothing: it cannot be told from a filler.
    bool IsPlainNull() const {
        return m_nType == TYPE_NULL && m_nIndex == 0 && m_strText.isEmpty();
    }
    bool operator==(const ZelToken&) const = default;
};

// The token the text of one token gives: "c", "[]", "[%8]", "[$7:100]", "[#0:a:b]". Text
// not starting with "[" is a note (one character shares the note alphabet's string); a
// bracket form's marker gives the type, the number follows it, the value runs from the
// first ":" to the last character; an unknown marker is a Null.
ZelToken ParseZelToken(QStringView strToken);
// Appends the token's text to out, without a string of its own (the writer builds lines of
// hundreds of thousands of tokens).
void AppendZelTokenText(const ZelToken& token, std::u16string& out);
QString ZelTokenText(const ZelToken& token);
