// Helpers shared by the tests.
#include "tests/support/TestSupport.h"

#include <QDir>
#include <cstdlib>

void FillTracks(CZelCode& code, std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    FillTracks(code, list);
}

void FillTracks(CZelCode& code, const QStringList& lines) {
    // A song holds its tracks aligned: they are filled as the reader fills them.
    code.Clear();
    int t = 0;
    for (const QString& line : lines)
        code.AppendTokens(t++, line);
    // Aligning follows the last append so that it sees the tokens of every line; the cursor is set
    // once the tracks are final.
    code.AlignAll();
    code.CursorToStart();
}

QString TrackText(const CZelCode& code, int nTrackNo) {
    QString text;
    // Fillers are objects of the track too and appear as "[]".
    code.ForEach(nTrackNo, [&text](const CZelObj& obj) { text += obj.FormatToken(); });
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
    // The environment variable wins over the path fixed at compile time. filePath() returns an
    // absolute argument unchanged.
    return QDir(QString::fromLocal8Bit(root ? root : ZEL_SOURCE_DIR_FALLBACK)).filePath(relative);
}
