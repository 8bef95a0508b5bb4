#!/usr/bin/env bash
# The part of print_e2e.sh that runs on the virtual display; writes the page count the
# preview's title gives into preview-pages.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel')
xdotool windowfocus --sync "$main"
wait_view "$SCREENS/e2e-print-start.png" >/dev/null

# File > 印刷プレビュー, by its menu's mnemonic.
before=$(screen_sum)
xdotool key alt+f
wait_screen_change "$before"
xdotool key v
preview=$(wait_window '^印刷プレビュー - ')
wait_screen_still "$preview"
import -window "$preview" "$SCREENS/e2e-print-preview.png"
title=$(xdotool getwindowname "$preview")
echo "preview: $title"
pages=$(sed -n 's/.*(\([0-9]*\) ページ)$/\1/p' <<<"$title")
if [ -z "$pages" ]; then
    echo "FAIL: the preview's title gives no page count: $title"
    exit 1
fi
echo "$pages" >preview-pages

xdotool windowfocus --sync "$preview"
xdotool key Escape
wait_gone '^印刷プレビュー - '

kill "$pid"
trap - EXIT
