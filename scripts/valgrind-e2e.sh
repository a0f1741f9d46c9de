#!/usr/bin/env bash
# The end-to-end tests under valgrind: the module opened with dlopen in the test process, every
# tremorak-host process the script-mode and fault tests start, and a short soak (the soak
# program and its host). Any memory error or definite leak fails the run; what is suppressed
# lies outside our code and is explained in scripts/valgrind.supp.
#   scripts/valgrind-e2e.sh            builds build/ first (scripts/build.sh)
#   scripts/valgrind-e2e.sh BUILD_DIR  an existing build folder
# Each test runs in a process of its own, as many at once as there are cores.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  dir=$(cd "$1" && pwd)
else
  "$here/scripts/install-deps.sh"
  dir=$("$here/scripts/build.sh" | tail -n 1)
fi
command -v valgrind >/dev/null || { echo "valgrind-e2e: valgrind is not installed" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
vg="valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite"
vg="$vg --errors-for-leak-kinds=definite --num-callers=40 --suppressions=$here/scripts/valgrind.supp"
# The host tests start their hosts under valgrind; the test process itself needs no checking.
export QEL_HOST_WRAPPER="$vg"

# One command line per job: the module's tests inside valgrind, the host's tests as they are.
jobs=$(mktemp)
trap 'rm -f "$jobs"' EXIT
list() { "$1" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'; }
for t in $(list "$dir/bin/test_e2e_module"); do echo "$vg $dir/bin/test_e2e_module --gtest_filter=$t"; done >> "$jobs"
for t in $(list "$dir/bin/test_e2e_host"); do echo "$dir/bin/test_e2e_host --gtest_filter=$t"; done >> "$jobs"
echo "$vg --trace-children=yes $dir/bin/soak --trainings 5" >> "$jobs"

started=$SECONDS
# shellcheck disable=SC2016
if xargs -P "$(nproc)" -I{} -d '\n' sh -c '
      t=$(date +%s)
      if out=$({} 2>&1); then echo "passed ($(( $(date +%s) - t )) s): ${0##*/}"
      else printf "%s\n" "$out"; echo "FAILED: ${0##*/}"; exit 1; fi' {} < "$jobs"; then
  echo "valgrind-e2e: every test passed under valgrind in $((SECONDS - started)) s"
else
  echo "valgrind-e2e: FAILED after $((SECONDS - started)) s" >&2
  exit 1
fi
