// Face names of font descriptions.
#include "platform/draw/DrawTypes.h"

// Converts between a description's fixed name array and text; reading stops at the first zero or
// at the array's end.
QString FaceName(const LOGFONT& lf) {
    qsizetype n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n] != 0)
        ++n;
    return QString::fromUtf16(lf.lfFaceName, n);
}

void SetFaceName(LOGFONT& lf, QStringView strFace) {
    const qsizetype n = std::min<qsizetype>(strFace.size(), LF_FACESIZE - 1);
    // Clears the whole array, so the name stays terminated and no old tail upsets LOGFONT's
    // memberwise comparison.
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    for (qsizetype i = 0; i < n; ++i)
        lf.lfFaceName[i] = strFace[i].unicode();
}
