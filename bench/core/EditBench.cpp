// Timing of the editing commands on a generated song, each through CSongEditor on a
// windowless 1280x800 view and including the realignment: a note typed in the middle of a
// track, Delete and Backspace with a selection of 200 columns, a paste of 1,000 tokens, select
// page, and the undo and redo of a typed note, of the Delete and of the paste (the edit, and for
// redo its undo, untimed). Every run gets a freshly opened song (untimed), since each edit changes
// the song everywhere after the cursor.
#include "bench/core/EditBench.h"

#include "align/Align.h"
#include "bench/common/BenchView.h"
#include "bench/core/CoreSong.h"
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "format/ZelReader.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "view/SongViewCore.h"

#include <algorithm>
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
        CursorToMiddleNote(code, kTrack);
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
    const std::size_t nLength = code.TrackLength(2);
    const std::size_t nFrom = nLength / 2;
    const int lo = code.ColumnOf(TrackPos{nFrom, 2});
    const int hi = code.ColumnOf(TrackPos{std::min(nFrom + 1000, nLength), 2});
    code.m_Cursor = TrackPos{0, 2};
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
        add(std::string("undo_") + name, step, undo);
        add(
            std::string("redo_") + name,
            [step, undo](Session& s) {
                step(s);
                undo(s);
            },
            redo);
    }
}
