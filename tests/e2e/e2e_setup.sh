# What the end-to-end drivers share before their session starts; sourced by them.

# Skips the test (status 77) when one of the tools is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Makes the temporary folder $work (removed at exit) and the screenshot folder SCREENS; the
# settings, data, desktop files and the running editor's endpoint of the run stay in $work.
make_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$1" "$work/data" "$work/config" "$work/cache"
    mkdir -m 700 "$work/runtime"
    export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
    export XDG_RUNTIME_DIR=$work/runtime
}

# The template's header (from $source_dir/examples/default.zel) with the given track lines
# ("N=tokens"); the other tracks empty. Lines end in LF: pipe through sed 's/$/\r/' for a file.
song() {
    local t line arg
    sed -e '/^[0-9]*=/d' "$source_dir/examples/default.zel" | tr -d '\r'
    for t in $(seq 0 18); do
        line="$t="
        for arg in "$@"; do
            case $arg in "$t="*) line=$arg ;; esac
        done
        echo "$line"
    done
}

# Fails the test unless song.zel in the current folder is the song of the given track lines
# (as song takes them), written as zeltool writes it ($zeltool); shows the difference.
expect_song() {
    song "$@" | sed 's/$/\r/' >expected-in.zel
    "$zeltool" format expected-in.zel -o expected.zel
    if ! cmp expected.zel song.zel; then
        echo "FAIL: song.zel is not the song expected"
        diff <(tr -d '\r' <expected.zel) <(tr -d '\r' <song.zel) || true
        exit 1
    fi
}
