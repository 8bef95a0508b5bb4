#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), replays each over its seed corpus in fuzz/corpus/<target>, then
# fuzzes each for a short while with fuzz/zel.dict. Any crash, leak, sanitizer report or
# broken check fails; the failing inputs are kept in build/fuzz/artifacts to be added to the
# corpus. ZEL_FUZZ_SECONDS sets the time per target (30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${ZEL_FUZZ_SECONDS:-30}
targets=(fuzz_reader fuzz_paste fuzz_edit)
artifacts=build/fuzz/artifacts

cmake --preset fuzz -DZEL_WERROR=ON >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in "${targets[@]}"; do
    program=build/fuzz/fuzz/$target
    corpus=fuzz/corpus/$target
    echo "-- $target: replaying $(find "$corpus" -type f | wc -l) inputs"
    if ! "$program" -runs=0 -artifact_prefix="$artifacts/$target-" "$corpus" \
        >"$scratch/$target-replay.log" 2>&1; then
        tail -40 "$scratch/$target-replay.log"
        status=1
        continue
    fi
    echo "-- $target: fuzzing for ${seconds}s"
    # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
    mkdir -p "$scratch/$target"
    if ! "$program" -dict=fuzz/zel.dict -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$scratch/$target" "$corpus" \
        >"$scratch/$target-fuzz.log" 2>&1; then
        tail -40 "$scratch/$target-fuzz.log"
        echo "failing input kept in $artifacts"
        status=1
        continue
    fi
    grep -E "stat::(number_of_executed_units|average_exec_per_sec)" "$scratch/$target-fuzz.log"
done
exit $status
