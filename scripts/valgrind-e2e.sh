#!/usr/bin/env bash
# The end-to-end tests under valgrind: the module opened with dlopen in the test process, every
# tremorak-host process the script-mode tests start, and a short soak (the soak program and its
# host). Any memory error or definite leak fails the run; what is suppressed lies outside our
# code and is explained in scripts/valgrind.supp.
#   scripts/valgrind-e2e.sh            builds build/ first (scripts/build.sh)
#   scripts/valgrind-e2e.sh BUILD_DIR  an existing build folder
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
vg="valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40 --suppressions=$here/scripts/valgrind.supp"
started=$SECONDS
step() {
  local name=$1; shift
  local t=$SECONDS
  if "$@"; then echo "valgrind-e2e: $name passed ($((SECONDS - t)) s)"; else echo "valgrind-e2e: $name FAILED" >&2; return 1; fi
}
# The test processes and the hosts run in parallel; each test process runs its tests in order.
step "module through dlopen" $vg "$dir/bin/test_e2e_module" --gtest_brief=1 &
pids=$!
(export QEL_HOST_WRAPPER="$vg"; step "host script mode (every host under valgrind)" "$dir/bin/test_e2e_host" --gtest_brief=1) &
pids="$pids $!"
step "soak of 5 trainings" $vg --trace-children=yes "$dir/bin/soak" --trainings 5 &
pids="$pids $!"
status=0
for p in $pids; do wait "$p" || status=1; done
echo "valgrind-e2e: $((SECONDS - started)) s in all"
exit $status
