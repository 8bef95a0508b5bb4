// The filters of typed and pasted texts.
#include "format/FieldText.h"

QString WithoutLineBreaks(QString strText) {
    strText.remove(u'\r');
    strText.remove(u'\n');
    strText.remove(QChar(u'\0'));
    return strText;
}

QString WithoutNul(QString strText) {
    strText.remove(QChar(u'\0'));
    return strText;
}
