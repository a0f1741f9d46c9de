#!/usr/bin/env bash
# Checks the toolkit's folders against their order:
#   base -> graphics -> core -> widgets -> platform
# A file of one folder includes only headers of its own folder and the folders before it
# (Toolkit.h, the umbrella beside the folders, may include them all), and a header under a
# folder's internal/ is for the toolkit alone: nothing outside src/toolkit includes it.
# Usage: scripts/check-toolkit-layers.sh [repository root]; exit status 1 names each fault.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
toolkit="$root/src/toolkit"
layers=(base graphics core widgets platform)
faults=0

rank_of_layer() {
  local i
  for i in "${!layers[@]}"; do [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

# Which folder a header of the toolkit lives in, by the name the include gives; empty when the
# header is not the toolkit's (system headers, SDL).
layer_of_header() {
  local name=$1 layer
  for layer in "${layers[@]}"; do
    [[ -f "$toolkit/$layer/$name" ]] && { echo "$layer"; return; }
  done
  return 0
}

quoted_includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

for layer in "${layers[@]}"; do
  [[ -d "$toolkit/$layer" ]] || { echo "missing folder src/toolkit/$layer"; faults=$((faults + 1)); continue; }
  rank=$(rank_of_layer "$layer")
  while IFS= read -r -d '' file; do
    rel=${file#"$root/"}
    while IFS= read -r inc; do
      # Beside the including file first, as the compiler looks.
      [[ -f "$(dirname "$file")/$inc" ]] && continue
      target=$(layer_of_header "$inc")
      if [[ -z $target ]]; then
        if [[ -f "$toolkit/$inc" || -n $(find "$toolkit" -name "$(basename "$inc")" -print -quit) ]]; then
          echo "$rel: includes \"$inc\", which its folder cannot reach"
          faults=$((faults + 1))
        fi
        continue
      fi
      if (( $(rank_of_layer "$target") > rank )); then
        echo "$rel: includes \"$inc\" from $target/, a folder after $layer/"
        faults=$((faults + 1))
      fi
    done < <(quoted_includes "$file")
  done < <(find "$toolkit/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

# No source file may lie loose beside the folders, apart from the umbrella header.
while IFS= read -r -d '' file; do
  name=$(basename "$file")
  [[ $name == Toolkit.h ]] && continue
  echo "${file#"$root/"}: lies outside the toolkit's folders"
  faults=$((faults + 1))
done < <(find "$toolkit" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# Internal headers stay inside the toolkit, whether named with their folder or bare.
mapfile -t internal < <(find "$toolkit" -path '*/internal/*' -type f -name '*.h' -printf '%f\n' | sort -u)
is_internal() {
  local name=${1#internal/} h
  [[ $name == */* ]] && return 1
  for h in "${internal[@]}"; do [[ $h == "$name" ]] && return 0; done
  return 1
}
while IFS= read -r -d '' file; do
  while IFS= read -r inc; do
    if is_internal "$inc"; then
      echo "${file#"$root/"}: includes the toolkit's internal header \"$inc\""
      faults=$((faults + 1))
    fi
  done < <(quoted_includes "$file")
done < <(find "$root" \( -path "$toolkit" -o -path "$root/build*" -o -path "$root/.git" \) -prune -o \
              -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0)

if (( faults > 0 )); then
  echo "toolkit layers: $faults fault(s)"
  exit 1
fi
echo "toolkit layers: every include runs downward"
