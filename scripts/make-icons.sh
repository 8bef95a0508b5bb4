#!/usr/bin/env bash
# Makes the larger PNG sizes of the application and document icons from their SVG (the
# small sizes, 16 to 48 pixels, are drawn by hand pixel by pixel), and the tool bar's
# images at twice their size for screens of twice the density: each pixel doubled, so that
# they stay as sharp as the originals. Run after changing an SVG or toolbar.xpm; the
# results are committed in resources/shell.
set -euo pipefail
cd "$(dirname "$0")/../resources/shell"
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing (scripts/setup.sh)"; exit 1; }
done
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" zeledit.svg -o "zeledit-$size.png"
done
for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" zeledit-doc.svg -o "zeledit-doc-$size.png"
done
convert toolbar.xpm -filter point -scale 200% -strip "toolbar@2x.png"
echo "make-icons: resources/shell holds the icons and the tool bar at 2x"
