#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test: the debug
# suite, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# extra checks of the tree (formatting, fuzz corpus replay) where present.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
status=0

echo "== debug build and tests"
cmake --preset debug -DZEL_WERROR=ON >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" || status=1

echo "== asan+ubsan build and tests"
cmake --preset asan -DZEL_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
    ctest --preset asan -j "$jobs" || status=1

for extra in scripts/check-*.sh; do
    [ -e "$extra" ] || continue
    echo "== $extra"
    bash "$extra" || status=1
done

exit $status
