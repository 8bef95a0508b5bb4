# The self-test the tree checks share (sourced by scripts/check-layers.sh and check-gate.sh):
# the check passes on a scratch copy of the checkout, and fails, naming the file, on each copy
# with one planted line appended to one file.
#   self_test CHECK MESSAGE FILE:LINE...   prints MESSAGE when every plant fails
self_test() {
    local check=$1 message=$2
    shift 2
    local here scratch plant file
    here=$(cd "$(dirname "$check")/.." && pwd)
    scratch=$(mktemp -d)
    # shellcheck disable=SC2064 # the names are fixed now
    trap "rm -rf '$scratch' '$scratch.try' '$scratch.out'" EXIT
    (cd "$here" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 cp --parents -t "$scratch")
    bash "$check" "$scratch" >/dev/null || { echo "self-test: the tree itself fails" >&2; exit 1; }
    for plant in "$@"; do
        file=${plant%%:*}
        rm -rf "$scratch.try"
        cp -a "$scratch" "$scratch.try"
        printf '%s\n' "${plant#*:}" >>"$scratch.try/$file"
        if bash "$check" "$scratch.try" >"$scratch.out" 2>&1; then
            echo "self-test: \"${plant#*:}\" in $file passed" >&2
            exit 1
        fi
        grep -q "^$file:" "$scratch.out" ||
            { cat "$scratch.out" >&2; echo "self-test: the failure names no $file" >&2; exit 1; }
    done
    echo "$message"
}
