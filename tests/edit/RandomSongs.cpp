// Seeded random track lines, Nulls with numbers and texts, and whole-song token lists for the
// undo history's random tests.
#include "tests/edit/RandomSongs.h"

#include <cstddef>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

std::vector<SongToken> AllTokens(const CZelCode& code) {
    std::vector<SongToken> tokens;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        code.ForEach(t, [&tokens](const CZelObj& obj) {
            tokens.push_back({obj.m_nType, obj.m_nIndex, obj.m_strText});
        });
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
    // Through the event dialog's edit: a song keeps no token object to change in place. A
    // marked Null stays where it is, since its slot holds a non-Null event of another track.
    const TrackPos cursor = code.m_Cursor;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::vector<CZelObj> tokens = code.Tokens(t);
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].m_nType != TYPE_NULL || rng() % 4 != 0)
                continue;
            CZelObj obj;
            obj.Set(TYPE_NULL, rng() % 2 ? 3 : 0, rng() % 2 ? u"n"_s : QString());
            code.m_Cursor = TrackPos{i, t};
            code.SetTokenAtCursor(obj);
        }
    }
    code.m_Cursor = cursor;
}
