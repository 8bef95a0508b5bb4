# Checks of a printed tests/fixtures/long-song.zel, as the C++ tests make them
# (tests/support/PrintedPdf.cpp); sourced by the print tests.

# Fails (status 1, saying why) unless the PDF holds several pages, each with the title (the
# second argument, by default the whole title), its "n / m" and all 19 track labels, the
# song's last notes on the last page and no picture larger than an icon.
check_long_song_pdf() {
    local pdf=$1 title=${2:-Long song 長い曲} pages n text label largest
    pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
    if [ -z "$pages" ] || [ "$pages" -lt 2 ]; then
        echo "FAIL: $pdf has ${pages:-no} pages, not several"
        return 1
    fi
    for n in $(seq 1 "$pages"); do
        text=$(pdftotext -f "$n" -l "$n" "$pdf" -)
        for label in "$title" "$n / $pages" SYS N01 N02 N03 N04 N05 N06 N07 N08 N09 \
            N10 N11 N12 N13 N14 N15 R01 R02 R03; do
            if ! grep -qF -- "$label" <<<"$text"; then
                echo "FAIL: page $n of $pdf lacks \"$label\""
                return 1
            fi
        done
    done
    if ! pdftotext -f "$pages" -l "$pages" "$pdf" - | grep -qF wXWVUTSRQ; then
        echo "FAIL: the last page of $pdf lacks the song's last notes"
        return 1
    fi
    largest=$(pdfimages -list "$pdf" | awk 'NR > 2 { m = $4 > m ? $4 : m; m = $5 > m ? $5 : m } END { print m + 0 }')
    if [ "$largest" -gt 64 ]; then
        echo "FAIL: $pdf holds a picture of $largest pixels"
        return 1
    fi
}
