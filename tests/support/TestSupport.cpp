// Helpers shared by the tests.
#include "tests/support/TestSupport.h"

#include <QDir>
#include <cstdlib>

// Turns text lines into song tracks and tracks back into text, so that tests can compare songs as
// strings. The overload for literals converts them to QString and calls the other, which moves the
// cursor to track t for line t and inserts there.
void FillTracks(CZelCode& code, std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    FillTracks(code, list);
}

void FillTracks(CZelCode& code, const QStringList& lines) {
    int t = 0;
    for (const QString& line : lines) {
        code.m_Cursor = TrackPos{nullptr, t++};
        code.InsertTokensAtCursor(line);
    }
    // Leaves the cursor at the head of track 0, not on the last track filled.
    code.m_Cursor = TrackPos{code.Track(0).GetHeadPosition(), 0};
}

QString TrackText(const CZelCode& code, int nTrackNo) {
    QString text;
    for (const CZelObj& obj : code.Track(nTrackNo))
        text += obj.FormatToken();
    return text;
}

QStringList TrackTexts(const CZelCode& code, int n) {
    QStringList list;
    for (int t = 0; t < n; ++t)
        list << TrackText(code, t);
    return list;
}

QString SourcePath(const QString& relative) {
    const char* root = std::getenv("ZEL_SOURCE_DIR");
    return QDir(QString::fromLocal8Bit(root ? root : ZEL_SOURCE_DIR_FALLBACK)).filePath(relative);
}
