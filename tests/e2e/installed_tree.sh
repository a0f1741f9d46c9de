#!/bin/sh
# Installs the build into a temporary prefix, runs the host through its link on the PATH
# side, then moves the whole tree and runs it again: the installed folder is relocatable.
# Usage: installed_tree.sh BUILD_DIR CMAKE
set -eu
build=$1
cmake=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --prefix "$tmp/usr" >/dev/null
test -L "$tmp/usr/bin/tremorak-host"
test -f "$tmp/usr/include/qel_ZarvelinCzyt.h"
test -f "$tmp/usr/share/applications/tremorak-host.desktop"
printf 'start 1 2\nwait 8\nkey escape\nwait 12\n' > "$tmp/script.txt"
run() {
  env -u APPDATA -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$tmp/data" HOME="$tmp" \
    "$1" --script "$tmp/script.txt" --start "2013-05-14 12:00:00" > "$tmp/out.txt"
  grep -q '"call":"InitializeScriptForms","result":0' "$tmp/out.txt"
  grep -q '"event":"callback".*"hostParam1":1,"hostParam2":2' "$tmp/out.txt"
}
run "$tmp/usr/bin/tremorak-host"
mv "$tmp/usr" "$tmp/moved"
run "$tmp/moved/bin/tremorak-host"
