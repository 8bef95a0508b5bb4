#!/usr/bin/env bash
# scripts/run.sh, what a user runs, builds and starts an optimised editor: its one preset
# configures an optimised build type without the benchmarks, and it starts the editor of
# that preset's build folder, never the debug build the tests use.
# Usage: run_script_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

script=scripts/run.sh
preset=$(sed -n 's/^preset=\([A-Za-z0-9_-]*\)$/\1/p' "$script")
if [ -z "$preset" ] || grep -q -- '--preset debug\|build/debug' "$script"; then
    echo "FAIL: $script does not build one preset of its own (found: ${preset:-none})"
    exit 1
fi
settings=$(cmake --preset "$preset" -N)
echo "$settings"
if ! grep -Eq 'CMAKE_BUILD_TYPE="(RelWithDebInfo|Release)"' <<<"$settings"; then
    echo "FAIL: preset $preset is not an optimised build"
    exit 1
fi
if grep -q 'ZEL_BUILD_BENCH="ON"' <<<"$settings"; then
    echo "FAIL: preset $preset builds the benchmarks"
    exit 1
fi
if ! grep -q "build=\$PWD/build/\$preset" "$script" || ! grep -q 'zeledit=\$build/app/zeledit' "$script"; then
    echo "FAIL: $script does not start the editor of build/$preset"
    exit 1
fi
echo "ok: $script builds and starts the editor of preset $preset"
