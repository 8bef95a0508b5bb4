#!/usr/bin/env bash
# The Debian package as a user gets it: builds it (scripts/package.sh), checks it with
# lintian, appstreamcli and desktop-file-validate, installs it with dpkg -i and
# apt-get install -f, checks that zeledit and zeltool run from PATH, that the desktop entry,
# the file type and the manual pages are known and that every library the programs and Qt's
# X11 and printing plugins load comes from the package's dependencies; then purges it and
# checks that all of it is gone. Needs root (CI); the machine is left as it was found:
# the package purged, and only packages that apt-get install -f added removed again.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "check-package: skipped, installing a package needs root"
    exit 0
fi
if dpkg-query -W -f='${Status}' zeledit 2>/dev/null | grep -q "installed"; then
    echo "FAIL: a zeledit package is installed already; this check installs and purges its own"
    exit 1
fi

app_id=$(sed -n 's/^set(ZEL_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
deb=$(bash scripts/package.sh)
echo "== $deb ($(du -k "$deb" | cut -f1) KiB) (${SECONDS}s)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $6}'

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

echo "== lintian (${SECONDS}s)"
# Errors fail the check; warnings are listed (each is explained in docs/packaging.md).
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"
scratch=$(mktemp -d)
echo "== appstreamcli validate-tree (${SECONDS}s)"
# The package's own tree: the metainfo and the desktop entry it launches, together.
dpkg-deb -x "$deb" "$scratch/tree"
appstreamcli validate-tree --no-net "$scratch/tree" || fail "AppStream metainfo"
rm -rf "$scratch/tree"
# A staged install (DESTDIR, as packagers run it) leaves the build machine's desktop caches
# alone: the cache tools, stood in for here, must not run.
mkdir -p "$scratch/tools"
for tool in update-mime-database update-desktop-database; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$scratch/tools-ran" >"$scratch/tools/$tool"
    chmod +x "$scratch/tools/$tool"
done
PATH=$scratch/tools:$PATH DESTDIR=$scratch/stage cmake --install build/package >/dev/null
[ ! -e "$scratch/tools-ran" ] || fail "a staged install refreshed caches: $(cat "$scratch/tools-ran")"
[ -x "$scratch/stage/usr/bin/zeledit" ] || fail "the staged install has no usr/bin/zeledit"
rm -rf "$scratch/stage" "$scratch/tools"
installed=0
added=()
cleanup() {
    if [ "$installed" = 1 ]; then
        dpkg --purge zeledit >/dev/null || true
    fi
    if [ ${#added[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${added[@]}" >/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== install (${SECONDS}s)"
dpkg-query -W -f='${Package}\n' | sort >"$scratch/before"
installed=1
if ! dpkg -i "$deb"; then
    DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq --no-install-recommends
fi
dpkg-query -W -f='${Package} ${Status}\n' | awk '$4 == "installed" {print $1}' | sort >"$scratch/after"
mapfile -t added < <(comm -13 "$scratch/before" "$scratch/after" | grep -vx zeledit || true)
echo "added by apt-get install -f: ${added[*]:-nothing}"
dpkg-query -W -f='${Status}' zeledit | grep -q "install ok installed" || fail "zeledit is not installed"

echo "== programs (${SECONDS}s)"
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_DATA_HOME=$scratch/home/data
export XDG_CONFIG_HOME=$scratch/home/config XDG_CACHE_HOME=$scratch/home/cache
[ "$(command -v zeledit)" = /usr/bin/zeledit ] || fail "zeledit is not /usr/bin/zeledit in PATH"
[ "$(command -v zeltool)" = /usr/bin/zeltool ] || fail "zeltool is not /usr/bin/zeltool in PATH"
zeltool --version
zeltool check /usr/share/zeledit/default.zel /usr/share/zeledit/example.zel ||
    fail "zeltool check of the installed songs"
zeltool render /usr/share/zeledit/example.zel -o "$scratch/render.png" ||
    fail "zeltool render"
# The editor on X11, as the desktop starts it: a window of its own. Its settings and desktop
# files go to the scratch home.
(
    cd "$scratch"
    timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        zeledit /usr/share/zeledit/example.zel &
        pid=$!
        if window=$(timeout 30 xdotool search --sync --onlyvisible --name "^ZelEdit - example\.zel$"); then
            import -window root "$0/started.png"
            echo "zeledit window $window"
        fi
        kill "$pid"
        [ -n "${window:-}" ]' "$scratch"
) || fail "the installed zeledit does not open its window on X11"

echo "== desktop entry and file type (${SECONDS}s)"
desktop=/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx "Exec=zeledit %f" "$desktop" || fail "the desktop entry does not start zeledit"
grep -q "^application/x-zelnote=.*$app_id.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not offer $app_id.desktop for application/x-zelnote"
[ -e /usr/share/mime/application/x-zelnote.xml ] || fail "the MIME database lacks application/x-zelnote"
cp /usr/share/zeledit/example.zel "$scratch/song.zel"
type=$(XDG_DATA_HOME=$scratch/empty XDG_DATA_DIRS=/usr/share gio info -a standard::content-type \
    "$scratch/song.zel" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-zelnote ] || fail "a *.zel file is $type, not application/x-zelnote"
[ -e "/usr/share/metainfo/$app_id.metainfo.xml" ] || fail "the AppStream file is not installed"
[ -e /usr/share/icons/hicolor/48x48/apps/zeledit.png ] || fail "the icon is not installed"

echo "== manual pages (${SECONDS}s)"
for page in zeledit zeltool; do
    text=$(MANWIDTH=80 man -P cat "$page" 2>/dev/null) || fail "man $page"
    grep -q "^NAME" <<<"$text" || fail "man $page shows no page"
done
man -P cat zeltool 2>/dev/null | grep -q "zeltool check FILE" || fail "man zeltool lacks its synopsis"

echo "== the libraries the programs and Qt's plugins load come from the dependencies (${SECONDS}s)"
qt_plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances zeledit | grep -v '^ ' | sed 's/:.*//' | sort -u)
for binary in /usr/bin/zeledit /usr/bin/zeltool "$qt_plugins/platforms/libqxcb.so" \
    "$qt_plugins/xcbglintegrations/libqxcb-glx-integration.so" \
    "$qt_plugins/printsupport/libcupsprintersupport.so"; do
    [ -e "$binary" ] || { fail "$binary is missing"; continue; }
    if ldd "$binary" | grep -q "not found"; then
        fail "$binary: $(ldd "$binary" | grep 'not found' | tr -s ' \n' ' ')"
    fi
    ldd "$binary" | awk '$3 ~ /^\// {print $3}' | xargs -r readlink -f >>"$scratch/libs"
done
mapfile -t libs < <(sort -u "$scratch/libs")
# dpkg knows a library by the path its package ships, /lib or /usr/lib (merged /usr): ask
# for both at once, then match each library to its package.
owners=$(dpkg -S "${libs[@]}" "${libs[@]#/usr}" 2>/dev/null || true)
for lib in "${libs[@]}"; do
    owner=$(awk -v a="$lib" -v b="${lib#/usr}" -F ': ' '$2 == a || $2 == b {print $1; exit}' <<<"$owners")
    owner=${owner%%:*}
    echo "$owner" >>"$scratch/owners"
    if [ -z "$owner" ] || ! grep -qx "$owner" <<<"$closure"; then
        fail "$lib comes from ${owner:-no package}, which zeledit does not depend on"
    fi
done
echo "${#libs[@]} libraries loaded, from $(sort -u "$scratch/owners" | wc -l) packages"
for package in qt6-translations-l10n fonts-ipafont-gothic; do
    grep -qx "$package" <<<"$closure" || fail "zeledit does not depend on $package"
done

echo "== purge (${SECONDS}s)"
dpkg --purge zeledit
installed=0
for path in /usr/bin/zeledit /usr/bin/zeltool "$desktop" /usr/share/mime/packages/zeledit.xml \
    /usr/share/mime/application/x-zelnote.xml /usr/share/man/man1/zeltool.1.gz \
    /usr/share/zeledit "/usr/share/metainfo/$app_id.metainfo.xml" /usr/share/doc/zeledit; do
    [ ! -e "$path" ] || fail "$path is left after the purge"
done
if grep -q "$app_id.desktop" /usr/share/applications/mimeinfo.cache 2>/dev/null; then
    fail "the desktop database still offers $app_id.desktop"
fi
[ "$status" = 0 ] && echo "ok: the package installs, works and purges cleanly"
exit $status
