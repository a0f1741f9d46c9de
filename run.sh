#!/usr/bin/env bash
# Installs what is missing, builds, and starts the reference host with the module:
# with a display, the settings window (start a training from there); without one, a scripted
# demo training on the virtual clock that prints its results and saves screenshots.
# Options are passed on to the host (tremorak-host --help lists them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
dir=$("$here/scripts/build.sh" | tail -n 1)
exec "$dir/bin/tremorak-host" "$@"
