#!/usr/bin/env bash
# Builds the libFuzzer targets twice: preset fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, on the checked heap) and preset fuzz-fast (UndefinedBehaviorSanitizer
# only, several times faster). Each replays its seed corpus
# in fuzz/corpus/<target>, then fuzzes for a short while with its own dictionary
# (fuzz/edit_actions.dict for fuzz_edit_actions) or fuzz/zel.dict. Any crash, leak, sanitizer
# report or broken check fails; the failing inputs are kept in build/<preset>/artifacts to be
# added to the corpus. ZEL_FUZZ_SECONDS sets the time per target of the fuzz preset (30 by
# default), ZEL_FUZZ_FAST_SECONDS that of fuzz-fast (10);
# fuzz_dialog_answers runs 5 seconds at most.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(fuzz_reader fuzz_paste fuzz_edit fuzz_dialog_answers fuzz_edit_actions)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for preset in fuzz fuzz-fast; do
    if [ "$preset" = fuzz ]; then
        seconds=${ZEL_FUZZ_SECONDS:-30}
    else
        seconds=${ZEL_FUZZ_FAST_SECONDS:-10}
    fi
    artifacts=build/$preset/artifacts
    cmake --preset "$preset" -DZEL_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target "${targets[@]}"
    mkdir -p "$artifacts"
    for target in "${targets[@]}"; do
        program=build/$preset/fuzz/$target
        corpus=fuzz/corpus/$target
        log=$scratch/$preset-$target
        echo "-- $preset/$target: replaying $(find "$corpus" -type f | wc -l) inputs"
        if ! "$program" -runs=0 -artifact_prefix="$artifacts/$target-" "$corpus" \
            >"$log-replay.log" 2>&1; then
            tail -40 "$log-replay.log"
            status=1
            continue
        fi
        # The dialog answers' reader is small: a few seconds cover it.
        run_seconds=$seconds
        if [ "$target" = fuzz_dialog_answers ] && [ "$seconds" -gt 5 ]; then run_seconds=5; fi
        echo "-- $preset/$target: fuzzing for ${run_seconds}s"
        # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
        mkdir -p "$log"
        dict=fuzz/zel.dict
        [ -f "fuzz/${target#fuzz_}.dict" ] && dict=fuzz/${target#fuzz_}.dict
        # Edit scripts of every length up to 2 KB from the start (libFuzzer would otherwise
        # keep to the seeds' length for the first minutes): long scripts reach long songs.
        options=()
        if [ "$target" = fuzz_edit ]; then options=(-max_len=2048 -len_control=0); fi
        if ! "$program" -dict="$dict" "${options[@]}" -max_total_time="$run_seconds" \
            -print_final_stats=1 \
            -artifact_prefix="$artifacts/$target-" "$log" "$corpus" \
            >"$log-fuzz.log" 2>&1; then
            tail -40 "$log-fuzz.log"
            echo "failing input kept in $artifacts"
            status=1
            continue
        fi
        grep -E "stat::(number_of_executed_units|average_exec_per_sec)" "$log-fuzz.log"
    done
done
exit $status
