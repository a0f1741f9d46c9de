#!/usr/bin/env bash
# Runs every benchmark that a bench/*/figures file lists and prints one table: figure, result,
# aim, the limit measured in the same run (where the row names one) and whether the aim is met.
#
#   scripts/build.sh --release && bench/run.sh        (build-release/ is the default)
#   bench/run.sh BUILD_DIR                             another build folder
#   BENCH_MIN_TIME=1 bench/run.sh                      longer runs (seconds per benchmark, 0.2)
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/run.sh   with the rows that need a display
#
# A part's benchmarks join the table through bench/<part>/figures, one row per line:
#   figure | program [args] | source | aim | limit
# program  an executable in BUILD_DIR/bin; a row whose program is not built says so.
# source   Google Benchmark programs: the benchmark's name as it prints, ":" and a column,
#          real_time, cpu_time or a counter ("BM_TenThousandTrainings:real_time").
#          Other programs: "/REGEX/UNIT", REGEX (extended, one group) finds the number in
#          what the program prints; nothing found reads "not measured" (no display, say).
# aim      "< 2 ms", "> 1000 trainings/s", or "-". Times compare across ns, us, ms and s.
# limit    the source of another row of the same program, measured in the same run, or "-".
# Blank lines and lines starting with "#" are skipped. Exit status 1 when an aim is missed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-release}
bin="$build/bin"
min_time=${BENCH_MIN_TIME:-0.2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$bin" ] || { echo "run.sh: no $bin (scripts/build.sh --release builds it)" >&2; exit 2; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; s=${s%"${s##*[![:space:]]}"}; printf '%s' "$s"; }

# Every row: part, figure, program, source, aim, limit (tab-separated).
rows="$work/rows"
: > "$rows"
for f in "$here"/*/figures; do
  [ -f "$f" ] || continue
  part=$(basename "$(dirname "$f")")
  while IFS= read -r line || [ -n "$line" ]; do
    case "$(trim "$line")" in ''|'#'*) continue ;; esac
    IFS='|' read -r fig prog src aim limit <<< "$line"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$part" "$(trim "$fig")" "$(trim "$prog")" "$(trim "$src")" \
      "$(trim "${aim:--}")" "$(trim "${limit:--}")" >> "$rows"
  done < "$f"
done

# Runs a program once (all the rows of one program share the run) and keeps what it printed.
output_of() {
  local prog=$1 key exe
  key=$(printf '%s' "$prog" | md5sum | cut -c1-16)
  if [ ! -e "$work/$key.status" ]; then
    read -r exe args <<< "$prog"
    if [ ! -x "$bin/$exe" ]; then
      echo "not built" > "$work/$key.status"
    else
      local filter=""
      if awk -F'\t' -v p="$prog" '$3 == p && $4 !~ /^\// { f = 1 } END { exit !f }' "$rows"; then
        # Only the benchmarks the table asks for, by their base names.
        filter=$(awk -F'\t' -v p="$prog" '$3 == p { for (i = 4; i <= 6; i++) { s = $i; sub(/[\/:].*/, "", s); if (s ~ /^BM_/) print s } }' "$rows" |
          sort -u | paste -sd'|')
        # shellcheck disable=SC2086
        (cd "$bin" && ./$exe $args --benchmark_format=json --benchmark_min_time="$min_time" \
          --benchmark_filter="^($filter)(/|$)") > "$work/$key.out" 2> "$work/$key.err"
      else
        # shellcheck disable=SC2086
        (cd "$bin" && ./$exe $args) > "$work/$key.out" 2>&1
      fi
      if [ $? -eq 0 ]; then echo ok > "$work/$key.status"; else echo failed > "$work/$key.status"; fi
    fi
  fi
  echo "$work/$key"
}

# "value unit" for a source of a program's output, or a word saying why there is none.
measure() {
  local prog=$1 src=$2 base status
  base=$(output_of "$prog")
  status=$(cat "$base.status")
  [ "$status" = ok ] || { echo "$status"; return; }
  case "$src" in
    /*/*)
      local regex=${src#/}; local unit=${regex##*/}; regex=${regex%/*}
      local v
      v=$(sed -nE "s/.*${regex}.*/\\1/p" "$base.out" | tail -n 1)
      if [ -n "$v" ]; then echo "$v $unit"; else echo "not measured"; fi ;;
    *)
      local name=${src%:*} column=${src##*:}
      # Google Benchmark's JSON puts one field per line; each run is one object.
      awk -v name="$name" -v column="$column" '
        function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/^"|"$/, "", line); return line }
        function key(line) { sub(/^ *"/, "", line); sub(/".*/, "", line); return line }
        /^ *"benchmarks": *\[/ { inside = 1; next }
        inside && /^ *\{/ { delete f; next }
        inside && /^ *"[^"]*": / { f[key($0)] = value($0); next }
        inside && /^ *\}/ {
          if (f["name"] != name) next
          found = 1
          if (f["error_occurred"] == "true") { print "error: " f["error_message"]; exit }
          if (!(column in f)) { print "no column " column; exit }
          unit = (column == "real_time" || column == "cpu_time") ? f["time_unit"] : column
          printf "%.4g %s\n", f[column], unit; exit
        }
        END { if (!found) print "not in its output" }' "$base.out" ;;
  esac
}

# Seconds for a time unit, or nothing.
scale() {
  case "$1" in ns) echo 1e-9 ;; us) echo 1e-6 ;; ms) echo 1e-3 ;; s) echo 1 ;; *) echo "" ;; esac
}

# met, missed or "-" for a result against an aim.
verdict() {
  local result=$1 aim=$2
  [ "$aim" != "-" ] || { echo "-"; return; }
  read -r rv ru <<< "$result"
  read -r op av au <<< "$aim"
  [[ "$rv" =~ ^[0-9.eE+-]+$ ]] || { echo "-"; return; }
  local rs as
  rs=$(scale "$ru"); as=$(scale "$au")
  if [ -n "$rs" ] && [ -n "$as" ]; then
    rv=$(awk -v v="$rv" -v s="$rs" 'BEGIN { print v * s }'); av=$(awk -v v="$av" -v s="$as" 'BEGIN { print v * s }')
  elif [ "$ru" != "$au" ]; then
    echo "?"; return
  fi
  awk -v r="$rv" -v a="$av" -v op="$op" 'BEGIN {
    ok = (op == "<") ? r < a : (op == "<=") ? r <= a : (op == ">") ? r > a : (op == ">=") ? r >= a : -1
    print ok == -1 ? "?" : ok ? "met" : "MISSED" }'
}

table="$work/table"
printf 'part\tfigure\tresult\taim\tlimit (same run)\taim met\n' > "$table"
missed=0
while IFS=$'\t' read -r part fig prog src aim limit; do
  result=$(measure "$prog" "$src")
  lim="-"
  [ "$limit" = "-" ] || lim=$(measure "$prog" "$limit")
  v=$(verdict "$result" "$aim")
  [ "$v" != MISSED ] || missed=1
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$part" "$fig" "$result" "$aim" "$lim" "$v" >> "$table"
done < "$rows"

if command -v column >/dev/null; then column -t -s $'\t' "$table"; else cat "$table"; fi
for s in "$work"/*.status; do
  [ "$(cat "$s")" = failed ] || continue
  echo >&2; echo "run.sh: a benchmark program failed; its output:" >&2; tail -n 20 "${s%.status}.err" "${s%.status}.out" 2>/dev/null >&2
done
exit $missed
