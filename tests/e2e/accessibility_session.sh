#!/usr/bin/env bash
# The session of accessibility_e2e.sh, on its display and D-Bus session: the accessibility
# bus, the editor on tune.zel with accessibility on, and the reading with pyatspi.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

"$AT_SPI_LAUNCHER" --launch-immediately &
bus=$!
# Qt's bridge turns on where the desktop says a screen reader runs; here it is told to.
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$ZELEDIT" tune.zel &
pid=$!
trap 'kill "$pid" "$bus" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - tune\.zel$')
xdotool windowfocus --sync "$main"
wait_screen_still

/usr/bin/python3 - "$main" <<'PY'
import subprocess, sys, time
import pyatspi
from gi.repository import GLib

def fail(message):
    print("FAIL: " + message)
    sys.exit(1)

def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

def find_app():
    deadline = time.time() + 30
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower().startswith("zeledit"):
                return app
        time.sleep(0.2)
    fail("no application named zeledit on the accessibility bus within 30 s")

def find_grid(app):
    for node in walk(app):
        if node.name.startswith("Tune ") and node.getRole() in (
                pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_EDITBAR):
            return node
    fail("no text named after the song: " + repr([n.name for n in walk(app)]))

def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)

app = find_app()
grid = find_grid(app)
if grid.name != "Tune SYS":
    fail("the grid is named %r, not 'Tune SYS'" % grid.name)
if text_of(grid) != "a":
    fail("the grid's text is %r before the key, not 'a'" % text_of(grid))
print("ok: the grid is a text named %r holding %r" % (grid.name, text_of(grid)))

events = []
def on_event(event):
    if event.source is not None and event.source.name.startswith("Tune "):
        events.append(event.type)
pyatspi.Registry.registerEventListener(on_event, "object:text-caret-moved", "focus:",
                                       "object:state-changed:focused")
def press():
    subprocess.run(["xdotool", "key", "Right"], check=True)
    return False
GLib.timeout_add(500, press)
GLib.timeout_add(4000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()

expected = "[%3:0] Program Acoustic Grand Piano"
deadline = time.time() + 30
while text_of(grid) != expected and time.time() < deadline:
    time.sleep(0.2)
if text_of(grid) != expected:
    fail("after Right the grid's text is %r, not %r" % (text_of(grid), expected))
print("ok: after Right the grid's text is %r" % expected)
if not any(t.startswith("object:text-caret-moved") for t in events):
    fail("no caret-moved event came with the key: %r" % events)
print("ok: the key brought %r" % sorted(set(events)))
if "列" not in grid.description:
    fail("the grid's description %r holds no column" % grid.description)

labels = [n.name for n in walk(app) if n.getRole() == pyatspi.ROLE_LABEL]
readouts = [name for name in labels if name.startswith("トラック ")]
if not readouts or "列 1" not in readouts[0]:
    fail("no readout label with the column: %r" % labels)
print("ok: the status bar's readout reads %r" % readouts[0])
PY

import -window root "$SCREENS/accessibility.png"
kill "$pid"
wait "$pid" || true
