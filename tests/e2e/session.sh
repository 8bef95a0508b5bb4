#!/usr/bin/env bash
# The part of the end-to-end test that runs on the virtual display (see zeledit_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

"$ZELEDIT" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - ZelEdit1$')
xdotool windowfocus --sync "$main"
import -window root "$SCREENS/start.png"

# The desktop entry's StartupWMClass is the main window's class (WM_CLASS), so that a desktop
# puts the window under the entry's icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$SOURCE_DIR/resources/shell/zeledit.desktop.in")
if ! xdotool search --class "^${wm_class}\$" | grep -qx "$main"; then
    echo "FAIL: the main window's class is not the desktop entry's StartupWMClass ($wm_class)"
    exit 1
fi

xdotool key ctrl+n
wait_window '^ZelEdit - ZelEdit2$' >/dev/null

# The menu has no title to wait for: the screen shows it.
before=$(screen_sum)
xdotool key alt+f
wait_screen_change "$before"
import -window root "$SCREENS/file-menu.png"
xdotool key Escape

xdotool key ctrl+s
dialog=$(wait_window '名前を付けて保存')
xdotool windowfocus --sync "$dialog"
import -window root "$SCREENS/save-as.png"
xdotool key ctrl+a
xdotool type --delay 20 saved
xdotool key Return
wait_window '^ZelEdit - saved\.zel$' >/dev/null
import -window root "$SCREENS/saved.png"

# A second start with a file hands it to the running editor and ends at once.
if ! timeout 20 "$ZELEDIT" song.zel; then
    echo "FAIL: a second start with a file did not hand it over and end"
    exit 1
fi
wait_window '^ZelEdit - song\.zel$' >/dev/null
windows=$(xdotool search --onlyvisible --name '^ZelEdit' | wc -l)
if [ "$windows" != 1 ]; then
    echo "FAIL: $windows main windows after the second start"
    exit 1
fi
import -window root "$SCREENS/handed-over.png"
echo "ok: a second start opened song.zel in the running editor"

# Every song is unmodified: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null
trap - EXIT
wait "$pid" # its exit status: a clean end

# An editor killed outright leaves its socket file; the next start is not kept from running
# and serves the starts after it.
"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_window '^ZelEdit - song\.zel$' >/dev/null
kill -9 "$pid"
wait "$pid" || true
if ! compgen -G "$XDG_RUNTIME_DIR/zeledit-*" >/dev/null; then
    echo "FAIL: the killed editor left no socket file: the test shows nothing"
    exit 1
fi
"$ZELEDIT" song.zel &
pid=$!
main=$(wait_window '^ZelEdit - song\.zel$')
if ! timeout 20 "$ZELEDIT" default.zel; then
    echo "FAIL: the editor started after a crash does not take files handed over"
    exit 1
fi
wait_window '^ZelEdit - default\.zel$' >/dev/null
echo "ok: a start after kill -9 runs and takes files handed over"

# Another display has an editor of its own, though the user is the same.
other=$(xvfb-run -a -s "-noreset -screen 0 800x600x24" bash -c '
    "$ZELEDIT" default.zel &
    inner=$!
    if timeout 30 xdotool search --sync --onlyvisible --name "^ZelEdit - default\.zel$" >/dev/null
    then echo own-window; fi
    kill "$inner" 2>/dev/null || true
    wait "$inner" 2>/dev/null || true')
if [ "$other" != own-window ]; then
    echo "FAIL: a start on another display did not open an editor there"
    exit 1
fi
echo "ok: another display has an editor of its own"

xdotool windowfocus --sync "$main"
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null
trap - EXIT
wait "$pid"

"$ZELEDIT" /pt song.zel out.pdf x x

# Printing a file that cannot be opened: the box says why, standard error too, and the exit
# status is the manual page's 1.
set +e
"$ZELEDIT" /pt missing.zel missing.pdf x x 2>print-error.txt &
printer=$!
set -e
box=$(wait_window '^ZelEdit$')
xdotool windowfocus --sync "$box"
xdotool key Return
set +e
wait "$printer"
status=$?
set -e
if [ "$status" != 1 ]; then
    echo "FAIL: a print of a missing file ended with status $status, not 1"
    exit 1
fi
if ! grep -qF 'missing.zel が見つかりません。' print-error.txt; then
    echo "FAIL: standard error does not say why the print failed:"
    cat print-error.txt
    exit 1
fi
echo "ok: a failed print says why on standard error and ends with status 1"
