#!/usr/bin/env bash
# Installs the Debian packages listed in .ci/packages.txt that are not installed yet.
# Safe to run again and again: with everything present it does nothing.
#   install-deps.sh              what building, running and testing natively needs
#   install-deps.sh --with-32bit also the multilib compilers and the i386 libraries
#                                (scripts/build32.sh asks for them)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list="$here/.ci/packages.txt"

with32=0
[ "${1:-}" = "--with-32bit" ] && with32=1
missing=()
native=$(dpkg --print-architecture)
while IFS= read -r pkg; do
  pkg=${pkg%%#*}; pkg=$(echo "$pkg" | xargs)
  [ -n "$pkg" ] || continue
  case "$pkg" in
    *:i386|*-multilib) [ "$with32" = 1 ] || continue ;;
  esac
  # A bare name means the machine's own architecture (or "all"); name:arch that one.
  name=${pkg%%:*}; want=${pkg#*:}; [ "$want" = "$pkg" ] && want=$native
  if ! dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
      grep -Eq "^($want|all) install ok installed$"; then
    missing+=("$pkg")
  fi
done < "$list"

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture (name:arch, Debian multiarch) need it enabled first.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch" && [ "$arch" != "$(dpkg --print-architecture)" ]; then
    $sudo dpkg --add-architecture "$arch"
  fi
done
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
