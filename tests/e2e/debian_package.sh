#!/bin/sh
# Makes the Debian package from a build and looks inside: the relocatable folder, the link on
# the PATH, the desktop entry, and dependencies found by dpkg-shlibdeps.
# Usage: debian_package.sh BUILD_DIR CPACK
set -eu
build=$1
cpack=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >/dev/null
deb=$(ls "$tmp"/*.deb)
dpkg-deb -c "$deb" > "$tmp/contents.txt"
for path in ./usr/lib/tremorak/tremorak-host ./usr/lib/tremorak/libqel_ZarvelinCzyt.so \
            ./usr/lib/tremorak/libtoolkit.so ./usr/lib/tremorak/qel_ZarvelinCzyt.dat \
            ./usr/include/qel_ZarvelinCzyt.h ./usr/share/applications/tremorak-host.desktop; do
  grep -q " $path\$" "$tmp/contents.txt" || { echo "missing in the package: $path" >&2; exit 1; }
done
grep -q " ./usr/bin/tremorak-host -> ../lib/tremorak/tremorak-host\$" "$tmp/contents.txt"
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0
dpkg-deb -f "$deb" Package | grep -qx tremorak-host
