#!/usr/bin/env bash
# Installs what is missing, builds, and runs the module.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
dir=$("$here/scripts/build.sh" | tail -n 1)
bin="$dir/bin"
if [ -x "$bin/reference-host" ]; then
  exec "$bin/reference-host" "$@"
fi
# Until the reference host is there: show what the built archive holds.
"$bin/resdat" list "$bin/qel_ZarvelinCzyt.dat"
"$bin/resdat" check "$bin/qel_ZarvelinCzyt.dat"
