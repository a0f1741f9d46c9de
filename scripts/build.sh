#!/usr/bin/env bash
# Configures and builds into a build folder. Usage: scripts/build.sh [--sanitize] [--release]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build"
args=(-DWERROR=ON)
for a in "$@"; do
  case "$a" in
    --sanitize) dir="$here/build-asan"; args+=(-DSANITIZE=ON -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    --release) dir="$here/build-release"; args+=(-DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "build.sh: unknown option '$a'" >&2; exit 2 ;;
  esac
done
cmake -S "$here" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
echo "$dir"
