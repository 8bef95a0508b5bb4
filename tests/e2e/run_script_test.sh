#!/usr/bin/env bash
# scripts/run.sh, what a user runs, builds and starts an optimised editor: run in a copy of
# the tree with stand-ins for cmake, the setup and the built programs that write down how they
# were called, it configures and builds one preset, and that preset is optimised and builds no
# benchmarks; it starts that preset's editor (never the debug build the tests use) on the
# example song in build/run beside the template, and without a display it starts nothing and
# says how to start it.
# Usage: run_script_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
real_cmake=$(command -v cmake)

fail() {
    echo "FAIL: $*"
    [ ! -f "$log" ] || sed 's/^/  /' "$log"
    exit 1
}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
log=$tree/calls.log
mkdir -p "$tree/scripts" "$tree/examples" "$tree/bin"
cp "$source_dir/scripts/run.sh" "$tree/scripts/"
cp "$source_dir/examples/default.zel" "$source_dir/examples/example.zel" "$tree/examples/"
echo 'echo setup >>"$CALLS_LOG"' >"$tree/scripts/setup.sh"

# A built program: writes down its name, where it was started and its arguments.
cat >"$tree/bin/program" <<'STUB'
#!/usr/bin/env bash
echo "$(basename "$0") $PWD $*" >>"$CALLS_LOG"
STUB
# cmake: writes down its arguments; a build makes the two programs.
cat >"$tree/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS_LOG"
if [ "$1" = --build ] && [ "$2" = --preset ]; then
    for program in tools/zeltool/zeltool app/zeledit; do
        mkdir -p "build/$3/$(dirname "$program")"
        cp "$(dirname "$0")/program" "build/$3/$program"
    done
fi
STUB
chmod +x "$tree/bin/cmake" "$tree/bin/program"
export CALLS_LOG=$log

# With a display: configured, built, checked and started.
PATH=$tree/bin:$PATH DISPLAY=:99 bash "$tree/scripts/run.sh" >"$tree/out.txt" 2>&1 ||
    fail "scripts/run.sh failed: $(cat "$tree/out.txt")"
preset=$(sed -n 's/^cmake --preset \([^ ]*\).*/\1/p' "$log")
[ -n "$preset" ] && [ "$(echo "$preset" | wc -l)" = 1 ] || fail "not one preset configured"
grep -qx "cmake --build --preset $preset --target zeledit zeltool" "$log" ||
    fail "the configured preset $preset is not the one built"
[ "$preset" != debug ] || fail "scripts/run.sh builds the tests' debug build"
grep -q "^zeltool $tree check examples/example.zel examples/default.zel$" "$log" ||
    fail "the bundled songs are not checked"
grep -qx "zeledit $tree/build/run example.zel" "$log" ||
    fail "the editor of build/$preset is not started on example.zel in build/run"
[ -f "$tree/build/run/default.zel" ] || fail "build/run holds no template"
[ -f "$tree/build/$preset/app/zeledit" ] || fail "no editor built in build/$preset"

settings=$(cd "$source_dir" && "$real_cmake" --preset "$preset" -N)
grep -Eq 'CMAKE_BUILD_TYPE="(RelWithDebInfo|Release)"' <<<"$settings" ||
    fail "preset $preset is not an optimised build: $settings"
! grep -q 'ZEL_BUILD_BENCH="ON"' <<<"$settings" || fail "preset $preset builds the benchmarks"

# Without a display: nothing started, the way to start it said.
: >"$log"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tree/bin:$PATH" bash "$tree/scripts/run.sh" \
    >"$tree/out.txt" 2>&1 || fail "scripts/run.sh without a display failed"
! grep -q '^zeledit ' "$log" || fail "the editor was started without a display"
grep -q "xvfb-run .*$tree/build/$preset/app/zeledit example.zel" "$tree/out.txt" ||
    fail "no xvfb-run line for the editor of build/$preset: $(cat "$tree/out.txt")"

echo "ok: scripts/run.sh builds and starts the editor of preset $preset"
