#!/usr/bin/env python3
"""Checks the core benchmarks' medians against our budgets and prints them as a table.

Usage: budgets.py CORE_JSON MEMORY_JSON... [--gap GAP_JSON] [--paint PAINT_JSON]
                  [--editor EDITOR_JSON]
(Google Benchmark --benchmark_out files; GAP_JSON from zel_bench_gap, the gap model's own
figures; PAINT_JSON from bench/paint, with the full keystroke; EDITOR_JSON from
bench/editor, the keystroke in the whole editor)
Exit status 1 when a budget does not hold.
"""
import json
import sys


def medians(path):
    """Benchmark name (without the iteration and timing suffixes) -> its median entry."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    result = {}
    for run in runs:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        name = run["run_name"].split("/iterations:")[0].replace("/manual_time", "")
        result[name] = run
    return result


def ms(run):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * factor


def main():
    args = sys.argv[1:]
    paint = {}
    if "--paint" in args:
        i = args.index("--paint")
        paint = medians(args[i + 1])
        del args[i:i + 2]
    gap = {}
    if "--gap" in args:
        i = args.index("--gap")
        gap = medians(args[i + 1])
        del args[i:i + 2]
    editor = {}
    if "--editor" in args:
        i = args.index("--editor")
        editor = medians(args[i + 1])
        del args[i:i + 2]
    core = medians(args[0])
    memory = {}
    for path in args[1:]:
        memory.update(medians(path))
    rows = []

    def time_of(name):
        return ms(core[name])

    def limit(label, value, bound, unit):
        rows.append((label, f"{bound:g} {unit}".strip(), f"{value:.3g} {unit}".strip(),
                     value <= bound))

    # The budgets of code the editor does not run yet: shown beside the others, but a miss
    # does not fail the run until that code is the editor's.
    targets = []

    def target(label, value, bound, unit):
        targets.append((label, f"{bound:g} {unit}".strip(), f"{value:.3g} {unit}".strip(),
                        value <= bound))

    limit("open 1 MB (read + AlignAllTracks)", time_of("open/saved/1MB"), 40, "ms")
    limit("save 1 MB (writer into memory)", time_of("save/saved/1MB"), 20, "ms")
    limit("edit cycle on 1 MB, note typed mid-track", time_of("edit_cycle/middle/1MB"), 3, "ms")
    limit("edit cycle on 1 MB, note typed at the end", time_of("edit_cycle/end/1MB"), 3, "ms")
    # The editing commands through the view's handlers, realignment included; an undo or redo
    # replays one edit's record, within a millisecond.
    for label, name, bound in [("note typed mid-track", "type_note", 3),
                               ("Delete, 200-column selection", "delete_200_columns", 3),
                               ("Backspace, 200-column selection", "backspace_200_columns", 3),
                               ("paste of 1,000 tokens", "paste_1000_tokens", 3),
                               ("select page", "select_page", 3),
                               ("undo of a typed note", "undo_type_note", 1),
                               ("redo of a typed note", "redo_type_note", 1),
                               ("undo of a 200-column Delete", "undo_delete_200_columns", 1),
                               ("redo of a 200-column Delete", "redo_delete_200_columns", 1),
                               ("undo of a 1,000-token paste", "undo_paste_1000_tokens", 1),
                               ("redo of a 1,000-token paste", "redo_paste_1000_tokens", 1)]:
        limit(f"editing on 1 MB: {label}", time_of(f"editing/{name}/1MB"), bound, "ms")
    # The recovery copy of a modified song (RecoveryBench.cpp): the longest step on the
    # user-interface thread is what a keystroke can wait for, at any size; all the steps of
    # a copy of 1 MB together cost the thread no more than a save's walk of the tokens.
    for label, size in [("1 MB", "1MB"), ("10 MB", "10MB")]:
        limit(f"recovery copy of {label}: longest step on the UI thread",
              time_of(f"recovery/step/{size}"), 3, "ms")
    limit("recovery copy of 1 MB: all its steps on the UI thread",
          core["recovery/step/1MB"]["total_ms"], 12, "ms")
    # Ratios come from the benchmarks that run both songs in turns (see CoreBench.cpp).
    for label, name in [("open", "growth/open"), ("save", "growth/save"),
                        ("edit cycle (mid-track)", "growth/edit_cycle/middle"),
                        ("edit cycle (end)", "growth/edit_cycle/end")]:
        limit(f"growth 1 MB -> 10 MB, {label}", core[name]["ratio"], 12, "x")
    limit("worst case 1 MB (independent tracks) / realistic 1 MB, open",
          core["worst_case/open"]["ratio"], 5, "x")
    peak = memory["memory/saved/1MB"]["peak_bytes_per_token"]
    limit("heap per token at 1 MB (peak while opening)", peak, 16, "B")
    for label, name in [("at the end of a track", "10000_notes_at_end"),
                        ("in the middle of a track", "10000_notes_mid_track")]:
        history = memory[f"memory/history/{name}/1MB"]["MB_per_10000_steps"]
        limit(f"undo history of 10,000 typed notes on 1 MB, {label}", history, 4, "MB")
    # The song body: a key costs what it touches, at a track's start as at its end; no hostile
    # song is slower per key than with the token lists the editor had before. Their figures
    # (release medians on this machine, 2027-01-01, the last run before they went) are the
    # bounds now that the lists are gone.
    lists_ms = {"independent/1MB": 2.9, "mixed_slots_50000": 8.0, "one_line/1MB": 0.24,
                "one_line/10MB": 2.7}
    if gap:
        where = {"start": "at the start", "middle": "in the middle", "end": "at the end"}
        for size, bounds in [("1MB", (2, 2, 2)), ("10MB", (3, 3, 2))]:
            for place, bound in zip(("start", "middle", "end"), bounds):
                limit(f"song body: note typed {where[place]} of a {size[:-2]} MB track",
                      ms(gap[f"gap/key/{place}/{size}"]), bound, "ms")
        for label, name in [("independent tracks, 1 MB", "independent/1MB"),
                            ("50,000 mixed slots", "mixed_slots_50000"),
                            ("one line of 1 MB", "one_line/1MB"),
                            ("one line of 10 MB", "one_line/10MB")]:
            limit(f"song body, note typed at the start: {label} (token lists: "
                  f"{lists_ms[name]} ms)", ms(gap[f"gap/key/start/{name}"]), lists_ms[name], "ms")
        limit("song body: bytes per token held after building 1 MB",
              gap["gap/build/1MB"]["bytes_per_token"], 16, "B")
        limit("song body: peak of heap per token, streaming build of 1 MB",
              gap["gap/stream_build/1MB"]["peak_bytes_per_token"], 16, "B")

    # A box shows the start of a value of ten million characters, in the time of any paint.
    if "BM_PaintHugeValues" in paint:
        limit("paint of 1280x800 with values of 10 million characters", ms(paint["BM_PaintHugeValues"]),
              10, "ms")
    # Key event in, handlers, realignment, repaint of a 1280x800 view.
    for label, name, bound in [("full keystroke on 1 MB", "BM_FullKeystroke1MB", 11),
                               ("full keystroke on 100 KB", "BM_FullKeystroke100KB", 3)]:
        if name in paint:
            limit(label, ms(paint[name]), bound, "ms")
    # The whole 1 MB song printed into a PDF, page by page: its time, and the memory it adds.
    if "BM_PrintPdf1MB" in paint:
        run = paint["BM_PrintPdf1MB"]
        limit("print 1 MB into a PDF (every page)", ms(run), 6000, "ms")
        limit("print 1 MB: growth of the peak resident memory", run["peak_rss_growth_MB"], 64,
              "MB")
    # The keystroke in the whole editor: CPU of the process per key, and what each key makes
    # the editor paint and refresh.
    for size in ("100KB", "1MB", "10MB"):
        for place in ("start", "middle", "end"):
            name = f"keystroke/{size}/{place}"
            if name not in editor:
                continue
            run = editor[name]
            bound = 10 if (size, place) == ("10MB", "start") else 4
            limit(f"keystroke in the editor, {size}, cursor at the track's {place}", ms(run),
                  bound, "ms")
            limit(f"keystroke in the editor, {size} {place}: view paints per key",
                  run["view_paints"], 1, "")
            limit(f"keystroke in the editor, {size} {place}: command-state refreshes per key",
                  run["state_refreshes"], 1, "")
    for name in sorted(n for n in core if n.startswith("accept/")):
        limit(f"opens in well under a second: {name[len('accept/'):]}", time_of(name), 500, "ms")

    print("| budget | limit | measured (median) | holds |")
    print("|---|---|---|---|")
    for label, bound, value, holds in rows:
        print(f"| {label} | {bound} | {value} | {'yes' if holds else 'NO'} |")
    print()
    if targets:
        print("Targets (a miss does not fail the run):")
        print()
        print("| target | limit | measured (median) | holds |")
        print("|---|---|---|---|")
        for label, bound, value, holds in targets:
            print(f"| {label} | {bound} | {value} | {'yes' if holds else 'not yet'} |")
        print()
    print("All figures:")
    for name, run in sorted(core.items()):
        counters = {k: v for k, v in run.items()
                    if k in ("tokens", "tokens_before", "tokens_after", "mixed_slots_pct",
                             "file_bytes", "page_faults", "ratio", "total_ms", "steps")}
        extra = ", ".join(f"{k}={v:.6g}" for k, v in counters.items())
        print(f"  {name}: {ms(run):.3f} ms  {extra}")
    for name, run in sorted(memory.items()):
        if "history_MB" in run:
            print(f"  {name}: {run['history_MB']:.3f} MB for {run['steps']:.0f} steps "
                  f"({run['own_bytes_per_step']:.0f} B a step as the history counts it)")
            continue
        print(f"  {name}: peak {run['peak_bytes_per_token']:.1f} B/token, kept "
              f"{run['kept_bytes_per_token']:.1f} B/token, {run['tokens']:.0f} tokens")
    for name, run in sorted(gap.items()):
        counters = {k: v for k, v in run.items()
                    if k in ("columns", "step_bytes", "bytes_per_token", "gaps", "tokens",
                             "peak_bytes_per_token", "kept_bytes_per_token")}
        extra = ", ".join(f"{k}={v:.6g}" for k, v in counters.items())
        print(f"  {name}: {ms(run):.3f} ms  {extra}")
    for name, run in sorted(editor.items()):
        print(f"  {name}: {ms(run):.3f} ms/key, view paints {run['view_paints']:.2f}, "
              f"bar paints {run['bar_paints']:.2f}, state refreshes {run['state_refreshes']:.2f}")
    return 0 if all(holds for *_, holds in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
