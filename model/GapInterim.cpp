// Interim: the streaming build and change tracking until the gap core's own land.
#include "model/GapSong.h"

#include "model/NoteAlphabet.h"

#include <limits>

// Gathers each track's tokens as values in m_building, from however many lines are appended, and
// hands the lists to Build in one go at EndBuild, which then empties them and marks every track as
// changed from column 0.
void CGapSong::SetEventCols(int nEventCols) {
    m_nEventCols = nEventCols;
}

void CGapSong::BeginBuild() {
    for (auto& t : m_building)
        t.clear();
}

void CGapSong::AppendTokens(int nTrackNo, QStringView strLine) {
    auto& out = m_building[static_cast<std::size_t>(nTrackNo)];
    qsizetype i = 0;
    while (i < strLine.size()) {
        if (strLine[i] == u'[') {
            const qsizetype close = strLine.indexOf(u']', i);
            if (close < 0)
                return;
            // Both brackets belong to the slice: for "[%3]" at 0, close is 3 and mid takes 4
            // characters.
            out.push_back(MakeZelObj(strLine.mid(i, close - i + 1)));
            i = close + 1;
        } else {
            if (IsNoteChar(strLine[i]))
                out.push_back(MakeZelObj(strLine.mid(i, 1)));
            ++i;
        }
    }
}

void CGapSong::EndBuild(const CProgressRange&) {
    Build(m_building);
    BeginBuild();
    m_changedFrom.fill(0);
}

void CGapSong::ResetChanged() {
    m_changedFrom.fill(std::numeric_limits<std::int64_t>::max());
}
