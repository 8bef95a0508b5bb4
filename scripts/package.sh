#!/usr/bin/env bash
# Builds the Debian package in one command: installs what is missing, builds the release
# (preset "package": hardened, installed under /usr, without tests) and runs
# `cpack -G DEB`. Prints the path of build/package/zeledit_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)" >&2
build=$PWD/build/package
rm -f "$build"/zeledit_*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(ls "$build"/zeledit_*.deb)
echo "$deb"
