# What the end-to-end sessions share on the virtual display; sourced by them.

# Waits (at most 30 s) for a visible window whose title matches; prints its id. A window that
# goes while xdotool looks at it makes xdotool fail with BadWindow: that is a look to repeat,
# not a failure of the editor.
wait_window() {
    local id i
    for ((i = 0; i < 300; i++)); do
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
