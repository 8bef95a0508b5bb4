#!/usr/bin/env bash
# Printing through a real print queue: a CUPS server of the test's own (its configuration,
# spool, logs and socket in a temporary folder, no network port) with a cups-pdf queue whose
# PDFs land in that folder; `zeledit /pt SONG QUEUE "" ""` and `zeledit /p SONG` (the queue
# being the default) print tests/fixtures/long-song.zel, and the PDFs that come out of the
# queue are checked like the ones zeledit writes itself. Skips (77) where CUPS cannot be
# started: not root (the server and cups-pdf's configuration need it), or a tool is missing.
# Usage: cups_print_e2e.sh ZELEDIT SOURCE_DIR
set -euo pipefail

zeledit=$1
source_dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pdf_check.sh"
need_tools cupsd lpadmin lpstat pdfinfo pdftotext pdfimages gs
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
    echo "SKIP: cups-pdf (printer-driver-cups-pdf) is not installed"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: a CUPS server of the test's own needs root"
    exit 77
fi

make_work /tmp
# The filters run as the user lp: they must reach the spool.
cups=$(mktemp -d /tmp/zeledit-cups.XXXXXX)
name=zeledit-test-$$
# cups-pdf reads a queue's settings from its own folder only, by the queue's name.
cups_pdf_conf=/etc/cups/cups-pdf-$name.conf
cupsd_pid=
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    rm -f "$cups_pdf_conf"
    rm -rf "$cups" "$work"
}
trap cleanup EXIT
chmod 755 "$cups"
mkdir -p "$cups/etc/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/out"
chmod 777 "$cups/out"
export CUPS_SERVER=$cups/cups.sock
cat >"$cups/etc/cupsd.conf" <<CONF
Listen $CUPS_SERVER
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
CONF
cat >"$cups_pdf_conf" <<CONF
Out $cups/out
AnonDirName $cups/out
Label 0
CONF

cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 1 100); do
    [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
    echo "SKIP: the test's CUPS server did not start"
    cat "$cups/log/cupsd.out" "$cups/log/error_log" 2>/dev/null || true
    exit 77
fi
lpadmin -p "$name" -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
lpadmin -d "$name"
# The queue turns the PDF into PostScript and cups-pdf back into a PDF: through poppler's
# cairo renderer the fonts stay fonts, and text stays text where the fonts are Latin (the
# Japanese part of the title comes back as glyphs without their characters).
lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo
lpstat -p "$name"

cp "$source_dir/tests/fixtures/long-song.zel" "$work/long.zel"
cd "$work"

# Waits (at most 60 s) until the queue has put a new PDF into its folder; prints its name.
wait_pdf() {
    local pdf
    for _ in $(seq 1 600); do
        pdf=$(find "$cups/out" -name '*.pdf' -newer "$1" | head -n 1)
        if [ -n "$pdf" ] && [ -z "$(lpstat -o "$name")" ]; then
            echo "$pdf"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no PDF came out of the queue within 60 s" >&2
    tail -n 30 "$cups/log/error_log" >&2 || true
    return 1
}

export QT_QPA_PLATFORM=offscreen
for how in "/pt long.zel $name" "/p long.zel"; do
    touch "$work/mark"
    sleep 1 # find -newer compares whole seconds on some file systems
    if [ "${how%% *}" = /pt ]; then
        "$zeledit" /pt long.zel "$name" "" ""
    else
        "$zeledit" /p long.zel
    fi
    pdf=$(wait_pdf "$work/mark")
    check_long_song_pdf "$pdf" 'Long song'

    echo "ok: zeledit $how printed $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages through CUPS"
    rm -f "$pdf"
done
