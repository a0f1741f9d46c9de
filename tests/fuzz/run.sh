#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/, replays the saved
# corpus through each, then fuzzes each for a bounded time. CI runs it as it stands.
#
#   tests/fuzz/run.sh                    replay, then 60 s per target (all targets at once)
#   tests/fuzz/run.sh --seconds 300      a longer bounded run
#   tests/fuzz/run.sh --runs 10000000    a fixed number of executions per target instead
#   tests/fuzz/run.sh --replay-only      replay the corpus and stop
#   tests/fuzz/run.sh ... archive sound  only these targets
#
# New inputs the fuzzers keep go to build-fuzz/new-inputs/<target>, never into the repository's
# corpus; a finding is written to build-fuzz/findings/ and fails the run. To keep a finding
# as a regression case, fix it and copy the file to corpus/<target>/finding-<what>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build-fuzz"

seconds=60
runs=
replay_only=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --replay-only) replay_only=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    -*) echo "run.sh: unknown option '$1'" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(archive picture sound material)

# Inputs longer than this are cut by libFuzzer; the material needs room for a line past its
# 9,998-byte limit, the others stay small so each execution is quick.
max_len() {
  case "$1" in
    material) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

"$root/scripts/install-deps.sh"  # clang and its fuzzer runtime are in .ci/packages.txt

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON -DBUILD_BENCHMARKS=OFF -DFUZZ_LIBFUZZER=ON \
  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link $san" "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $san" \
  "-DCMAKE_EXE_LINKER_FLAGS=$san" "-DCMAKE_SHARED_LINKER_FLAGS=$san" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for t in "${targets[@]}"; do
  echo "== replay $t: $(ls "$here/corpus/$t" | wc -l) inputs"
  "$build/bin/fuzz_$t" -runs=0 "$here/corpus/$t" 2>"$build/replay-$t.log" || {
    cat "$build/replay-$t.log" >&2
    echo "run.sh: replaying the corpus of $t failed" >&2
    exit 1
  }
done
[ -z "$replay_only" ] || exit 0

mkdir -p "$build/findings" "$build/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/new-inputs/$t"
  limit=(-max_total_time="$seconds")
  [ -z "$runs" ] || limit=(-runs="$runs")
  "$build/bin/fuzz_$t" "${limit[@]}" -max_len="$(max_len "$t")" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/new-inputs/$t" "$here/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FINDING; status=1; fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -n 1 || true)
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$build/logs/$t.log" | tail -n 1 | awk '{print $5}' || true)
  printf '%-10s %-8s %12s executions %8s s\n' "$t" "$result" "${execs:-?}" "${secs:-?}"
  [ "$result" = ok ] || tail -n 60 "$build/logs/$t.log" >&2
done
exit $status
