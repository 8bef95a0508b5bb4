#!/usr/bin/env bash
# The grid as a screen reader finds it: the real zeledit under Xvfb on an accessibility bus
# of its own (at-spi-bus-launcher inside a private D-Bus session), read with pyatspi, as Orca
# reads it. The grid has a name, its text becomes the token at the cursor after a key, with a
# caret-moved event, and the status bar's readout says the column ("列").
# Usage: accessibility_e2e.sh ZELEDIT SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
source_dir=$2
screens=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool dbus-run-session
launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
    echo "SKIP: at-spi2-core is not installed ($launcher is missing)"
    exit 77
fi
# pyatspi is a package of the system's Python.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed"
    exit 77
fi

make_work "$screens"
song "0=a[%3:0]b" | sed 's/$/\r/; s/^Title=.*/Title=Tune\r/' >"$work/tune.zel"

export ZELEDIT=$zeledit SCREENS=$screens AT_SPI_LAUNCHER=$launcher
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" \
    dbus-run-session -- bash "$source_dir/tests/e2e/accessibility_session.sh"
