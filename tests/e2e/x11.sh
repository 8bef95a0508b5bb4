# What the end-to-end sessions share on the virtual display; sourced by them. Each wait looks
# again every tenth of a second for what the next step needs, for at most 30 s (the machine
# may be busy with other builds), and says what it waited for when it gives up.

# Waits for a visible window whose title matches; prints its id. A window that goes while
# xdotool looks at it makes xdotool fail with BadWindow: that is a look to repeat, not a
# failure of the editor.
wait_window() {
    local id deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no visible window named $1 within 30 s" >&2
    return 1
}

# Waits until no visible window's title matches.
wait_gone() {
    local deadline=$((SECONDS + 30))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: the window named $1 is still there after 30 s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# A checksum of the pixels of the screen, or of the window with the id given.
screen_sum() {
    import -window "${1:-root}" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits until two looks at the screen (or the window given) a tenth of a second apart see the
# same pixels: what was asked has been painted.
wait_screen_still() {
    local last now deadline=$((SECONDS + 30))
    last=$(screen_sum "${1:-root}")
    while ((SECONDS < deadline)); do
        sleep 0.1
        now=$(screen_sum "${1:-root}")
        [ "$now" = "$last" ] && return 0
        last=$now
    done
    echo "FAIL: the screen kept changing for 30 s" >&2
    return 1
}

# Waits until the screen (or the window given as $2) no longer shows the pixels whose checksum
# is $1 (screen_sum, taken before the input), then until it holds still.
wait_screen_change() {
    local deadline=$((SECONDS + 30))
    while [ "$(screen_sum "${2:-root}")" = "$1" ]; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: the screen did not change within 30 s of the input" >&2
            return 1
        fi
        sleep 0.1
    done
    wait_screen_still "${2:-root}"
}

# The checksum of a file's content.
file_sum() {
    md5sum <"$1" | cut -d' ' -f1
}

# Waits until the file no longer holds the content whose checksum is $2 (file_sum).
wait_file_change() {
    local deadline=$((SECONDS + 30))
    while [ "$(file_sum "$1")" = "$2" ]; do
        if ((SECONDS >= deadline)); then
            echo "FAIL: $1 did not change within 30 s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# The song view's client origin in a screenshot: the top-left corner of the grey label column,
# the first row holding a run of its 31 grey pixels.
view_origin() {
    convert "$1" txt:- | awk -F'[,: ]+' '
        /#999999/ { if ($2 == y && $1 == x + 1) { n++ } else { n = 1; start = $1 }
                    x = $1; y = $2
                    if (n == 31) { print start, y; exit } next }
        { n = 0 }'
}

# Waits until the screen shows a song view and holds still; keeps that screenshot in the file
# $1 and prints the view's client origin, "X Y".
wait_view() {
    local origin deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        wait_screen_still || return 1
        import -window root "$1"
        # awk stops at the first run, which may end convert with SIGPIPE.
        origin=$(view_origin "$1") || true
        if [ -n "$origin" ]; then
            echo "$origin"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no song view on the screen within 30 s" >&2
    return 1
}
