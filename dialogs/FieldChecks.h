// The check both dialogs run on OK: a text may hold only characters that the song file can
// hold, so that the song in memory is what Save writes.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The first character of strNew that code page 932 cannot represent and that strOld (the
// field's text when the dialog opened) does not hold already: a character that came with the
// file stays acceptable, so that an OK without changes is never refused.
std::optional<char32_t> NewUnencodableChar(QStringView strNew, QStringView strOld);

// The refusal: a message naming the field (strField, as its label reads) and the character.
void ShowUnencodableMessage(const QString& strField, char32_t ch);

// Whether a comment holds the four characters "\r\n" typed as they stand (they did not come
// with the file): the file writes a line break that way, so they would come back as one.
bool HasNewCommentEscape(QStringView strNew, QStringView strOld);
