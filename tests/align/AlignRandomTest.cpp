// The song body against the reference on thousands of seeded random songs: a song filled as
// the reader fills it aligns as the reference's sweep does (and the sweep as the passes do);
// the reference's realignment after an edit agrees with the list-based body's planned one;
// editing sessions through the body's own operations, with undo and redo through the
// history, give at every state the reference's tracks and cursor, token by token (the numbers
// and texts of Nulls included), and the grid arithmetic agrees.
#include "align/Align.h"
#include "history/ZelHistory.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/align/LegacyAlign.h"
#include "tests/align/ReferenceAlign.h"
#include "tests/align/SongGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two rules every aligned song obeys, checked on their own terms.
void ExpectAligned(const CZelCode& code) {
    std::vector<int> reach, events, nonNull;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::size_t k = 0;
        code.ForEach(t, [&](const CZelObj& obj) {
            if (k == reach.size()) {
                reach.push_back(0);
                events.push_back(0);
                nonNull.push_back(0);
            }
            ++reach[k];
            events[k] += obj.IsEvent() ? 1 : 0;
            nonNull[k] += obj.m_nType != TYPE_NULL ? 1 : 0;
            ++k;
        });
    }
    for (std::size_t k = 0; k < reach.size(); ++k) {
        EXPECT_TRUE(events[k] == 0 || events[k] == reach[k]) << "mixed slot " << k;
        EXPECT_GT(nonNull[k], 0) << "Null slot " << k;
    }
}

// The grid of the body against the reference's, at random places of every track.
void ExpectSameGrid(SongGenerator& gen, const CZelCode& code, const RefSong& ref) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::size_t n = ref.tracks[static_cast<std::size_t>(t)].size();
        ASSERT_EQ(code.TrackLength(t), n) << "track " << t;
        const int nWidth = RefColumnOf(ref, t, n);
        ASSERT_EQ(code.WidthOfTrack(t), nWidth) << "track " << t;
        for (int k = 0; k < 3; ++k) {
            const int col = gen.Uniform(-2, nWidth + 2);
            TrackPos pos{0, t};
            code.PositionAt(pos, col);
            ASSERT_EQ(pos.m_nIndex, RefPositionAt(ref, t, col)) << "column " << col;
            ASSERT_EQ(code.ColumnOf(pos), RefColumnOf(ref, t, pos.m_nIndex)) << "column " << col;
            std::int64_t nStart = -1;
            const std::size_t i = code.FirstTokenEndingAfter(t, col, nStart);
            ASSERT_EQ(i, RefPositionAt(ref, t, col)) << "column " << col;
            ASSERT_EQ(nStart, RefColumnOf(ref, t, i)) << "column " << col;
        }
    }
}

constexpr unsigned SONGS = 1500;

TEST(AlignRandom, SongsFilledAsTheReaderDoesAlignAsTheSweep) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SongGenerator gen(seed);
        const SongShape shape = gen.Shape();
        const SongGenerator::Tracks tracks = gen.Song(seed % 10 == 0 ? 120 : 14, shape);
        RefSong sweep;
        sweep.tracks = tracks;
        RefAlignAllTracks(sweep);
        if (shape != SongShape::Independent) { // the passes are slow on long mixed runs
            RefSong passes;
            passes.tracks = tracks;
            RefAlignAllTracksByPasses(passes);
            ASSERT_EQ(State(passes), State(sweep));
        }
        sweep.cursor = TrackPos{}; // a song just read: the cursor at its start
        CZelCode code;
        FillBody(code, tracks);
        ASSERT_EQ(State(code), State(sweep));
        ExpectAligned(code);
        if (HasFailure())
            return;
    }
}

// On any song, aligned or not, the walk of the reference does what the list-based body's
// planned realignment did (LegacyAlign): the two references agree, cursor included.
TEST(AlignRandom, ReferenceWalkEqualsThePlannedRealignmentOnAnySong) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SongGenerator gen(seed + 400000);
        RefSong walk;
        walk.tracks = gen.Song(seed % 10 == 0 ? 120 : 14, gen.Shape());
        for (auto& track : walk.tracks) // the dialog's Nulls too
            for (CZelObj& obj : track)
                if (obj.IsPlainNull() && gen.Chance(20))
                    obj = gen.Event();
        const int t = gen.Uniform(0, TRACK_COUNT - 1);
        const int c = gen.Uniform(0, TRACK_COUNT - 1);
        walk.cursor =
            TrackPos{static_cast<std::size_t>(gen.Uniform(
                         0, static_cast<int>(walk.tracks[static_cast<std::size_t>(c)].size()))),
                     c};
        RefSong planned = walk;
        RefAlignTrack(walk, t);
        legacy::AlignTrack(planned, t);
        ASSERT_EQ(State(walk), State(planned)) << "track " << t;
    }
}

// An editing session: inputs of every kind through the body's operations, each recorded as
// one step of the history, the same inputs on the reference; undo and redo at random.
class Session {
public:
    explicit Session(unsigned seed) : m_gen(seed) {}

    SongGenerator& Gen() { return m_gen; }

    void Start(int nMaxLength, SongShape shape) {
        const SongGenerator::Tracks tracks = m_gen.Song(nMaxLength, shape);
        FillBody(m_code, tracks);
        m_ref = RefSong{};
        m_ref.tracks = tracks;
        RefAlignAllTracks(m_ref);
        m_ref.cursor = m_code.m_Cursor;
        m_strLog = State(m_ref) + "\n";
        Check("open");
    }

    // One step of the session; false once something differed.
    bool Step(int nStep) {
        m_strWhat = "step " + std::to_string(nStep) + ": ";
        if (m_nAt > 0 && m_gen.Chance(25)) {
            m_history.Undo(m_code, m_header);
            m_ref = m_before[--m_nAt];
            Check("undo");
        } else if (m_nAt < m_after.size() && m_gen.Chance(35)) {
            m_history.Redo(m_code, m_header);
            m_ref = m_after[m_nAt++];
            Check("redo");
        } else {
            MoveCursor();
            Input();
        }
        if (nStep % 5 == 0)
            ExpectSameGrid(m_gen, m_code, m_ref);
        return !testing::Test::HasFailure();
    }

    int Undos() const { return m_nUndos; }
    // Inputs whose ChangesSong differed from whether they changed the tracks, and the first.
    int WrongChanges() const { return m_nWrongChanges; }
    const std::string& WrongChange() const { return m_strWrongChange; }
    int Inputs() const { return m_nInputs; }

private:
    void Check(const std::string& what) {
        if (what == "undo")
            ++m_nUndos;
        m_strLog += m_strWhat + what + "\n";
        ASSERT_EQ(State(m_code), State(m_ref)) << m_strWhat << what << "\nthe session:\n"
                                               << m_strLog;
    }

    // The cursor placed as the keys and the mouse place it, between inputs.
    void MoveCursor() {
        switch (m_gen.Uniform(0, 5)) {
        case 0: { // a click: the token covering a column of some track
            const int t = m_gen.Chance(70) ? m_gen.Uniform(0, 3) : m_gen.Uniform(0, 18);
            const std::size_t n = m_ref.tracks[static_cast<std::size_t>(t)].size();
            const int col = m_gen.Uniform(-1, RefColumnOf(m_ref, t, n) + 2);
            m_code.PlaceCursor(t, col);
            m_ref.cursor = TrackPos{RefPositionAt(m_ref, t, col), t};
            break;
        }
        case 1: { // up or down: the token covering the same column in the next track
            const bool bUp = m_gen.Chance(50);
            if (bUp)
                m_code.MoveCursorUp();
            else
                m_code.MoveCursorDown();
            const int t = m_ref.cursor.m_nTrackNo;
            if (bUp ? t > 0 : t < TRACK_COUNT - 1) {
                const int col = RefColumnOf(m_ref, t, m_ref.cursor.m_nIndex);
                const int u = bUp ? t - 1 : t + 1;
                m_ref.cursor = TrackPos{RefPositionAt(m_ref, u, col), u};
            }
            break;
        }
        case 2: // left or right
            if (m_gen.Chance(50)) {
                m_code.MoveCursorLeft();
                RefMoveCursorLeft(m_ref);
            } else {
                m_code.MoveCursorRight();
                if (m_ref.cursor.m_nIndex < m_ref.CursorTrack().size())
                    ++m_ref.cursor.m_nIndex;
            }
            break;
        default: // stays
            break;
        }
        ASSERT_EQ(State(m_code), State(m_ref)) << m_strWhat << "cursor moved";
    }

    // One user input: one edit, now and then a few in one step.
    void Input() {
        CSongStep step;
        step.SetBefore(m_code, 0, m_header);
        m_code.SetRecorder(step.Edits());
        const RefSong before = m_ref;
        m_strEdits = CursorText(m_ref.cursor) + " ";
        for (int n = m_gen.Chance(90) ? 1 : m_gen.Uniform(2, 3); n > 0; --n) {
            Edit();
            if (testing::Test::HasFailure())
                break;
        }
        m_code.SetRecorder(nullptr);
        step.SetAfter(m_code, 0, m_header);
        m_strLog += m_strWhat + m_strEdits + "-> " + State(m_ref) + "\n";
        ++m_nInputs;
        // An input that changed the tracks is a step. One edit that changed nothing (a Null
        // put where the alignment puts a filler back) is none. Counted apart, so that a
        // session goes on to its undos.
        const bool bChanged = before.tracks != m_ref.tracks;
        if (step.ChangesSong() != bChanged && (bChanged || step.EditCount() <= 1)) {
            if (m_strWrongChange.empty())
                m_strWrongChange = m_strWhat + m_strEdits + "\n" + State(before) + "\n" +
                                   State(m_ref) + "\nChangesSong " + (bChanged ? "false" : "true");
            ++m_nWrongChanges;
        }
        if (!step.ChangesSong())
            return;
        m_history.Push(std::move(step));
        m_before.resize(m_nAt);
        m_after.resize(m_nAt);
        m_before.push_back(before);
        m_after.push_back(m_ref);
        ++m_nAt;
    }

    // One edit of the cursor's track on both, as a key, the clipboard or the dialog makes it.
    // The reference also makes it without realigning and then aligns the whole song: one
    // edit realigned is the song aligned from scratch.
    void Edit() {
        RefSong raw = m_ref;
        const int nWidth = RefColumnOf(m_ref, m_ref.cursor.m_nTrackNo, m_ref.CursorTrack().size());
        const int nCol = m_code.ColumnOf();
        std::string what;
        switch (m_gen.Uniform(0, 7)) {
        case 0: {
            const CZelObj note = m_gen.Note();
            what = "typed note " + TokenText(note);
            m_code.InsertAtCursor(note);
            RefInsertAtCursor(m_ref, {note});
            RefInsertAtCursor(raw, {note}, false);
            break;
        }
        case 1: {
            const CZelObj event = m_gen.Event();
            what = "new event " + TokenText(event);
            m_code.InsertAtCursor(event);
            RefInsertAtCursor(m_ref, {event});
            RefInsertAtCursor(raw, {event}, false);
            break;
        }
        case 2: { // a paste
            m_gen.NewMix();
            const QString line = LineOf(m_gen.Run(m_gen.Uniform(1, 30), false));
            what = "paste " + line.toStdString();
            std::vector<CZelObj> tokens;
            SplitTokenLine(line, tokens);
            m_code.InsertTokensAtCursor(line);
            RefInsertAtCursor(m_ref, tokens);
            RefInsertAtCursor(raw, tokens, false);
            break;
        }
        case 3: { // a selection deleted (or cut: its text first)
            const int lo = m_gen.Uniform(0, nWidth);
            const int hi = lo + m_gen.Uniform(1, m_gen.Chance(10) ? 400 : 40);
            what = "delete " + std::to_string(lo) + "-" + std::to_string(hi);
            ASSERT_EQ(m_code.SelectionText(lo, hi), RefSelectionText(m_ref, lo, hi)) << what;
            m_code.DeleteColumns(lo, hi);
            RefDeleteColumns(m_ref, lo, hi);
            RefDeleteColumns(raw, lo, hi, false);
            break;
        }
        case 4: // Delete without a selection
            what = "delete at the cursor";
            m_code.DeleteColumns(nCol, nCol);
            RefDeleteColumns(m_ref, nCol, nCol);
            RefDeleteColumns(raw, nCol, nCol, false);
            break;
        case 5: { // Backspace, with a selection now and then
            if (nCol == 0)
                return;
            const bool bSelection = m_gen.Chance(30);
            const int lo = bSelection ? m_gen.Uniform(0, nCol - 1) : nCol;
            const int hi = bSelection ? nCol : nCol;
            what = "backspace " + std::to_string(lo) + "-" + std::to_string(hi);
            m_code.MoveCursorLeft();
            m_code.DeleteColumns(lo, hi);
            RefMoveCursorLeft(m_ref);
            RefDeleteColumns(m_ref, lo, hi);
            RefMoveCursorLeft(raw);
            RefDeleteColumns(raw, lo, hi, false);
            break;
        }
        default: { // the dialog gives the token at the cursor new values
            const CZelObj event = m_gen.Event();
            what = "token set to " + TokenText(event);
            m_code.SetTokenAtCursor(event);
            RefSetTokenAtCursor(m_ref, event);
            RefSetTokenAtCursor(raw, event, false);
            break;
        }
        }
        RefAlignAllTracks(raw);
        ASSERT_EQ(State(m_ref), State(raw)) << m_strWhat << what << " (reference against itself)";
        ASSERT_EQ(State(m_code), State(m_ref)) << m_strWhat << what;
        ExpectAligned(m_code);
        m_strEdits += what + "; ";
    }

    SongGenerator m_gen;
    CZelCode m_code;
    CZelHeader m_header;
    CZelHistory m_history;
    RefSong m_ref;
    // Per step of the history: the reference before and after it.
    std::vector<RefSong> m_before;
    std::vector<RefSong> m_after;
    std::size_t m_nAt = 0; // steps done
    std::string m_strWhat;
    std::string m_strEdits; // of the input under way
    std::string m_strLog;   // of the whole session, for the failures
    int m_nUndos = 0;
    int m_nInputs = 0;
    int m_nWrongChanges = 0;
    std::string m_strWrongChange;
};

TEST(AlignRandom, EditingSessionsWithUndoAndRedoEqualTheReference) {
    int nUndos = 0;
    int nInputs = 0;
    int nWrongChanges = 0;
    std::string strWrongChange;
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Session session(seed + 300000);
        const SongShape shape = session.Gen().Shape();
        session.Start(seed % 10 == 0 ? 150 : 20, shape);
        for (int step = 0; step < 40 && !HasFailure(); ++step)
            session.Step(step);
        if (HasFailure())
            return;
        nUndos += session.Undos();
        nInputs += session.Inputs();
        if (strWrongChange.empty() && session.WrongChanges() > 0)
            strWrongChange = "seed " + std::to_string(seed) + ", " + session.WrongChange();
        nWrongChanges += session.WrongChanges();
    }
    EXPECT_GT(nInputs, static_cast<int>(SONGS) * 15);
    EXPECT_GT(nUndos, static_cast<int>(SONGS) * 5);
    EXPECT_EQ(nWrongChanges, 0) << "of " << nInputs << " inputs; the first:\n" << strWrongChange;
}

// Longer songs: columns of more than 64 rows, more gaps than a page of the song's table.
TEST(AlignRandom, LongSessionsEqualTheReference) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Session session(seed + 800000);
        session.Start(seed <= 2 ? 6000 : 600,
                      seed % 3 == 0 ? SongShape::OneLine : SongShape::Mixed);
        for (int step = 0; step < 30 && !HasFailure(); ++step)
            session.Step(step);
        if (HasFailure())
            return;
        EXPECT_EQ(session.WrongChanges(), 0) << session.WrongChange();
    }
}

} // namespace
