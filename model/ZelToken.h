// ZelToken: the gap model's name for a token value (CZelObj), and its text forms. Fillers have
// no identity there: a position is a track and an index, never a node.
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <QStringView>
#include <string>

using ZelToken = CZelObj;

// The token the text of one token gives: "c", "[]", "[%8]", "[$7:100]", "[#0:a:b]". Text
// not starting with "[" is a note (one character shares the note alphabet's string); a
// bracket form's marker gives the type, the number follows it, the value runs from the
// first ":" to the last character; an unknown marker is a Null.
inline ZelToken ParseZelToken(QStringView strToken) {
    return MakeZelObj(strToken);
}
// Appends the token's text to out, without a string of its own (the writer builds lines of
// hundreds of thousands of tokens).
inline void AppendZelTokenText(const ZelToken& token, std::u16string& out) {
    token.AppendTokenTo(out);
}
inline QString ZelTokenText(const ZelToken& token) {
    return token.FormatToken();
}
