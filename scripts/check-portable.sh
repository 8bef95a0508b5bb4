#!/usr/bin/env bash
# Builds the debug suite with the portable fallbacks of the Linux-only calls forced (preset
# portable: ZEL_PORTABLE_FALLBACKS=ON, see platform/os/) and runs it, so that what other
# systems build stays built and tested. Tests of a Linux-only feature skip with their reason.
# Cheap next to the debug build: only the seam's objects differ, the rest comes from ccache.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
cmake --preset portable -DZEL_WERROR=ON >/dev/null
cmake --build --preset portable -j "$jobs"
# run_script builds and starts the optimised editor of scripts/run.sh, not this build.
ctest --preset portable -j "$jobs" -E '^run_script$'
