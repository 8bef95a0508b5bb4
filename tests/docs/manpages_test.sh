#!/usr/bin/env bash
# Keeps the manual pages in step with the programs: every command, option and action that
# `zeltool --help` lists appears in zeltool(1), every switch of zeledit's command line in
# zeledit(1), and both pages format without a warning.
# Usage: manpages_test.sh ZELTOOL SOURCE_DIR
set -euo pipefail
zeltool=$1
source_dir=$2
man_dir=$source_dir/docs/man
status=0

# The page as a reader sees it: plain text on one long line per paragraph.
render() {
    local warnings
    warnings=$(groff -man -Tascii -P-cbou -rLL=2000n -ww -z "$1" 2>&1)
    if [ -n "$warnings" ]; then
        echo "FAIL: $1 formats with warnings:"
        echo "$warnings"
        status=1
    fi
    groff -man -Tascii -P-cbou -rLL=2000n "$1" 2>/dev/null
}

# Fails for each word of the list that the text does not hold.
expect_all() {
    local page=$1 text=$2 kind=$3
    shift 3
    local word
    for word in "$@"; do
        if ! grep -qF -- "$word" <<<"$text"; then
            echo "FAIL: $page does not mention the $kind $word"
            status=1
        fi
    done
    echo "checked $# ${kind}s against $page"
}

help=$("$zeltool" --help)
zeltool_page=$(render "$man_dir/zeltool.1")
# "  check FILE...   ..." under "Commands:"; the command names are the first words.
mapfile -t commands < <(sed -n '/^Commands:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z]\+\) .*/\1/p')
mapfile -t options < <(grep -oE -- '(^|[ [|])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[ [|]//' | sort -u)
mapfile -t actions < <(sed -n '/^Actions of edit/,/^$/p' <<<"$help" |
    grep -oE '(^|[ |])[a-z-]+:[a-z]*' | sed 's/^[ |]//; s/:[A-Z]*$/:/' | sort -u)
mapfile -t keys < <(sed -n '/^Actions of edit/,/^$/p' <<<"$help" |
    grep -oE '\b(Left|Right|Up|Down|Delete|Backspace|Space|Insert|Enter|Tab|Escape|Home|End|PageUp|PageDown|F1|F12)\b' | sort -u)
if [ ${#commands[@]} -lt 6 ] || [ ${#options[@]} -lt 8 ] || [ ${#actions[@]} -lt 12 ]; then
    echo "FAIL: zeltool --help no longer reads as expected (commands: ${commands[*]};" \
        "options: ${options[*]}; actions: ${actions[*]})"
    exit 1
fi
expect_all zeltool.1 "$zeltool_page" command "${commands[@]/#/zeltool }"
expect_all zeltool.1 "$zeltool_page" option "${options[@]}"
expect_all zeltool.1 "$zeltool_page" action "${actions[@]}"
expect_all zeltool.1 "$zeltool_page" key "${keys[@]}"
version=$("$zeltool" --version | awk '{print $2}')
expect_all zeltool.1 "$zeltool_page" version "ZelEdit $version"

# zeledit's switches are the names its command-line parser knows.
zeledit_page=$(render "$man_dir/zeledit.1")
mapfile -t switches < <(sed -n 's/^ *{u"\([A-Za-z]\+\)", CCommandLineInfo::\(FilePrint\|FilePrintTo\|AppRegister\|AppUnregister\)}.*/\/\1/p' \
    "$source_dir/platform/qt/shell/CommandLine.cpp")
if [ ${#switches[@]} -lt 4 ]; then
    echo "FAIL: the switches of platform/qt/shell/CommandLine.cpp no longer read as expected"
    exit 1
fi
expect_all zeledit.1 "$zeledit_page" switch "${switches[@]}"
expect_all zeledit.1 "$zeledit_page" version "ZelEdit $version"
exit $status
