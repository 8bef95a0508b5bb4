#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled example song.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug

zeltool=build/debug/tools/zeltool/zeltool
"$zeltool" check examples/example.zel examples/default.zel
"$zeltool" dump examples/example.zel
