// Timing of the editing commands on a generated song, each through CSongEditor on a
// windowless 1280x800 view and including the realignment: a note typed in the middle of a
// track (and the same with a history that keeps every realignment), Delete and Backspace with
// a selection of 200 columns, a paste of 1,000 tokens, select page, and the undo and redo of a
// typed note, of the Delete and of the paste (the edit, and for redo its undo, untimed). Every run
// gets a freshly opened song (untimed), since each edit changes the song everywhere after the
// cursor.
#include "bench/core/EditBench.h"

#include "align/Align.h"
#include "bench/common/BenchView.h"
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "format/ZelReader.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "view/SongViewCore.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// The CPU time of this thread, as in CoreBench.cpp.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kTrack = 1;

// A song opened as the editor opens it, with a view on it scrolled to the cursor, which
// stands before the first note at or after the middle of track 1.
struct Session {
    CZelEditDoc doc;
    CBenchView view{&doc};
    CMemoryClipboard clipboard;
    CSongEditor editing{view, &clipboard};

    explicit Session(const QByteArray& bytes) {
        CZelCode& code = doc.m_Code;
        LoadSongBytes(bytes, doc.m_Header, code);
        AlignAllTracks(code);
        const CZelTrack& track = code.Track(kTrack);
        POSITION p = track.GetHeadPosition();
        for (std::size_t i = 0; p && i < track.GetCount() / 2; ++i)
            p = CZelTrack::NextOf(p);
        while (p && !p->IsNote())
            p = CZelTrack::NextOf(p);
        code.m_Cursor = TrackPos{p, kTrack};
        doc.m_nAnchorCol = code.ColumnOf();
        view.ScrollState().ScrollTo(SB_HORZ, doc.m_nAnchorCol - 10);
        view.ScrollState().ScrollTo(SB_VERT, 0);
        view.UpdateScrollBars();
    }
};

// 1,000 tokens of track 2 from its middle, as copied text.
QString PasteText(CZelEditDoc& doc) {
    CZelCode& code = doc.m_Code;
    const TrackPos saved = code.m_Cursor;
    code.m_Cursor = TrackPos{code.Track(2).GetHeadPosition(), 2};
    for (std::size_t i = 0; code.m_Cursor.m_pos && i < code.Track(2).GetCount() / 2; ++i)
        code.MoveCursorRight();
    const int lo = code.ColumnOf();
    int hi = lo;
    for (int i = 0; i < 1000 && code.m_Cursor.m_pos; ++i) {
        hi += code.WidthOf(code.m_Cursor.m_pos);
        code.MoveCursorRight();
    }
    code.m_Cursor = TrackPos{code.Track(2).GetHeadPosition(), 2};
    const QString text = code.SelectionText(lo, hi);
    code.m_Cursor = saved;
    return text;
}

using Action = std::function<void(Session&)>;

void TimeAction(benchmark::State& state, const QByteArray& bytes, const Action& prepare,
                const Action& act) {
    std::unique_ptr<Session> pSession;
    for (auto _ : state) {
        pSession.reset();
        pSession = std::make_unique<Session>(bytes);
        prepare(*pSession);
        const double start = ThreadSeconds();
        act(*pSession);
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

} // namespace

void RegisterEditBenchmarks(const std::string& suffix, const QByteArray& (*song)(),
                            int nIterations) {
    const auto add = [&](const std::string& name, Action prepare, Action act) {
        benchmark::RegisterBenchmark(("editing/" + name + "/" + suffix).c_str(),
                                     [song, prepare, act](benchmark::State& state) {
                                         TimeAction(state, song(), prepare, act);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(nIterations);
    };
    const Action none = [](Session&) {};
    add("type_note", none, [](Session& s) { s.editing.OnChar('c'); });
    // The same with a history that keeps every realignment: what checking whether a step can
    // drop it costs a key.
    add(
        "type_note_keeping_realignment",
        [](Session& s) { s.doc.m_History.SetCompactFrom(SIZE_MAX); },
        [](Session& s) { s.editing.OnChar('c'); });
    // The check that type_note leaves for the idle timer: whether the step can drop its
    // realignment, and dropping it.
    add(
        "type_note_deferred_check", [](Session& s) { s.editing.OnChar('c'); },
        [](Session& s) { s.doc.CompactPending(); });
    add(
        "delete_200_columns", [](Session& s) { s.doc.m_nAnchorCol += 200; },
        [](Session& s) { s.editing.OnKeyDown(VK_DELETE); });
    add(
        "backspace_200_columns", [](Session& s) { s.doc.m_nAnchorCol -= 200; },
        [](Session& s) { s.editing.OnKeyDown(VK_BACK); });
    add(
        "paste_1000_tokens", [](Session& s) { s.clipboard.PutText(PasteText(s.doc)); },
        [](Session& s) { s.editing.OnCommand(ID_EDIT_PASTE); });
    add("select_page", none, [](Session& s) { s.editing.OnCommand(ID_SELECT_PAGE); });

    const Action undo = [](Session& s) { s.editing.OnCommand(ID_EDIT_UNDO); };
    const Action redo = [](Session& s) { s.editing.OnCommand(ID_EDIT_REDO); };
    const std::pair<const char*, Action> steps[] = {
        {"type_note", [](Session& s) { s.editing.OnChar('c'); }},
        {"delete_200_columns",
         [](Session& s) {
             s.doc.m_nAnchorCol += 200;
             s.editing.OnKeyDown(VK_DELETE);
         }},
        {"paste_1000_tokens",
         [](Session& s) {
             s.clipboard.PutText(PasteText(s.doc));
             s.editing.OnCommand(ID_EDIT_PASTE);
         }},
    };
    for (const auto& [name, step] : steps) {
        // The idle timer has run the step's check before the user undoes it.
        add(
            std::string("undo_") + name,
            [step](Session& s) {
                step(s);
                s.doc.CompactPending();
            },
            undo);
        add(
            std::string("redo_") + name,
            [step, undo](Session& s) {
                step(s);
                undo(s);
            },
            redo);
    }
}
