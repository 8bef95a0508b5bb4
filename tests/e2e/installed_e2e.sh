#!/usr/bin/env bash
# The editor as installed: `cmake --install` of the build into a temporary prefix, then the
# installed zeledit started under Xvfb from an empty folder shows a new song, made from the
# template installed beside it (share/zeledit/default.zel).
# Usage: installed_e2e.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail

build=$1
screens=$2

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import

make_work "$screens"
mkdir -p "$work/empty"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
if [ ! -f "$work/prefix/share/zeledit/default.zel" ]; then
    echo "FAIL: cmake --install put no share/zeledit/default.zel into the prefix"
    exit 1
fi

export ZELEDIT=$work/prefix/bin/zeledit SCREENS=$screens
cd "$work/empty"
xvfb-run -a -s "-noreset -screen 0 1024x700x24" bash -s <<'SESSION'
set -euo pipefail
"$ZELEDIT" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
if ! timeout 30 xdotool search --sync --onlyvisible --name '^ZelEdit - ZelEdit1$' >/dev/null; then
    import -window root "$SCREENS/installed-start.png" || true
    echo "FAIL: the installed editor started from an empty folder shows no new song"
    exit 1
fi
import -window root "$SCREENS/installed-start.png"
if xdotool search --onlyvisible --name '^ZelEdit$' >/dev/null; then
    echo "FAIL: a message box is open"
    exit 1
fi
kill "$pid"
wait "$pid" || true
trap - EXIT
SESSION
echo "ok: the installed editor started from an empty folder shows a new song"
