#!/usr/bin/env bash
# Builds the module, the host and the tests for 32-bit x86 (-m32) into build-i386/ and runs
# every test there. On a 32-bit target the results record is the suite's 112-byte layout.
#   scripts/build32.sh            build and test
#   scripts/build32.sh --no-test  build only
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build-i386"
run_tests=1
for a in "$@"; do
  case "$a" in
    --no-test) run_tests=0 ;;
    *) echo "build32.sh: unknown option '$a'" >&2; exit 2 ;;
  esac
done
"$here/scripts/install-deps.sh" --with-32bit
cmake -S "$here" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$here/scripts/toolchain-i386.cmake" \
      -DWERROR=ON -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
if [ "$run_tests" = 1 ]; then
  export SDL_AUDIODRIVER=dummy
  unset DISPLAY WAYLAND_DISPLAY
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
fi
echo "$dir"
