// What a song file can hold of a text the user typed or pasted: the filters that the dialogs
// and paste share.
#pragma once

#include <QString>

// A single-line value (title, builder, device, an event value, pasted tokens) without CR, LF
// and NUL: in the file a line break would end the value's line and a NUL the whole text, and
// what follows would be read as other lines or lost.
QString WithoutLineBreaks(QString strText);
// A text of several lines (the comment) without NUL; its line breaks are escaped on writing.
QString WithoutNul(QString strText);
