#!/usr/bin/env bash
# Installs the Debian packages ZelEdit needs to build, test, package and run. As root it installs what
# is missing with apt-get; otherwise it prints the exact apt-get line and stops.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-translations-l10n libgl-dev libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libclang-rt-14-dev
    fonts-ipafont-gothic
    xvfb xauth xdotool xclip imagemagick poppler-utils
    # the icons' PNG sizes from their SVG (scripts/make-icons.sh)
    librsvg2-bin
    desktop-file-utils shared-mime-info libglib2.0-bin xdg-utils
    dpkg-dev file lintian appstream man-db groff-base
    # printing through a real queue in the tests: CUPS, its command-line client and the
    # cups-pdf backend (PostScript to PDF through Ghostscript, named here as
    # --no-install-recommends leaves nothing out that it needs)
    cups cups-client cups-filters printer-driver-cups-pdf ghostscript
    # the screen reader's view of the grid in the tests: the accessibility bus and its
    # Python client, and the session bus they run on (dbus-run-session; dbus-launch, which
    # the bus launcher and Qt's accessibility use to find or start one)
    at-spi2-core python3-pyatspi dbus-daemon dbus-x11
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "ZelEdit needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  $line" >&2
    exit 1
fi

echo "Installing: ${missing[*]}" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
