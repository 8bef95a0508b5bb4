// Conversion between song file bytes (code page 932) and text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// Bytes of code page 932 to text. Bytes 0x00-0x7F map to U+0000-U+007F unchanged (0x5C and
// 0x7E included), 0xA1-0xDF to the half-width katakana U+FF61-U+FF9F; a stray byte, a lead
// byte without a trail byte and an unassigned pair each become U+FFFD.
QString DecodeAnsi(QByteArrayView bytes);
// Text to code page 932; a character the code page cannot represent (a character outside
// the BMP, a lone surrogate and U+FFFD among them) becomes "?".
QByteArray EncodeAnsi(QStringView text);
// The same into out, which keeps its memory for the next call (a buffer reused line by line).
void DecodeAnsiInto(QByteArrayView bytes, QString& out);
void EncodeAnsiInto(QStringView text, QByteArray& out);

// The characters of text that the code page cannot represent (the ones EncodeAnsi writes as
// "?"), each once, in the order they first occur; a character outside the BMP is one entry.
QList<char32_t> UnencodableChars(QStringView text);
// text with each such character turned into "?": what the file keeps of it.
QString WithUnencodableReplaced(QStringView text);
