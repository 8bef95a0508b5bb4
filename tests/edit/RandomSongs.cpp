// Seeded random track lines, Nulls with numbers and texts, and whole-song token lists for the
// undo history's random tests.
#include "tests/edit/RandomSongs.h"

#include <iterator>

using namespace Qt::StringLiterals;

std::vector<SongToken> AllTokens(const CZelCode& code) {
    std::vector<SongToken> tokens;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        for (const CZelObj& obj : code.Track(t))
            tokens.push_back({obj.m_nType, obj.m_nIndex, obj.m_strText});
        // The separator keeps tokens tied to their track: without it, "a" in track 0 and "a" in
        // track 1 would give equal lists.
        tokens.push_back({TYPE_NULL, -2, QString()});
    }
    return tokens;
}

QString RandomTrack(std::mt19937& rng, int nPieces) {
    // "[]" stands twice, so it is drawn about 2 times in 9.
    static const QString pieces[] = {u"a"_s,    u"b"_s,        u"-"_s,    u"[]"_s,  u"[]"_s,
                                     u"[%1]"_s, u"[$7:100]"_s, u"[%8]"_s, u"[%9]"_s};
    QString text;
    // 0 to nPieces - 1, so 12 gives at most 11 pieces and the line can be empty; nPieces must be
    // above 0.
    const int n = static_cast<int>(rng() % static_cast<unsigned>(nPieces));
    for (int i = 0; i < n; ++i)
        text += pieces[rng() % std::size(pieces)];
    return text;
}

void MarkNulls(CZelCode& code, std::mt19937& rng) {
    // About one Null in four is set in place; of those, about a quarter draw 0 and no text.
    for (int t = 0; t < TRACK_COUNT; ++t)
        for (const CZelObj& obj : code.Track(t))
            if (obj.m_nType == TYPE_NULL && rng() % 4 == 0)
                const_cast<CZelObj&>(obj).Set(TYPE_NULL, rng() % 2 ? 3 : 0,
                                              rng() % 2 ? u"n"_s : QString());
}
