#!/usr/bin/env bash
# The layer check on a small made-up tree: each case adds one include to a clean tree and
# says whether the check must refuse it (and name the file).
set -uo pipefail
check=${1:?usage: layers_check.sh path/to/check-toolkit-layers.sh}
failures=0

make_tree() {
  local t=$1
  mkdir -p "$t"/src/toolkit/{base,graphics,core/internal,widgets/internal,platform} "$t/src/engine"
  printf '#pragma once\n' > "$t/src/toolkit/base/AnsiString.h"
  printf '#pragma once\n#include "AnsiString.h"\n' > "$t/src/toolkit/graphics/Graphics.h"
  printf '#pragma once\n#include "Graphics.h"\n' > "$t/src/toolkit/core/Control.h"
  printf '#pragma once\n' > "$t/src/toolkit/core/internal/Dispatch.h"
  printf '#include "Control.h"\n#include "internal/Dispatch.h"\n' > "$t/src/toolkit/core/Control.cpp"
  printf '#pragma once\n#include "Control.h"\n' > "$t/src/toolkit/widgets/Button.h"
  printf '#pragma once\n' > "$t/src/toolkit/widgets/internal/ButtonPaint.h"
  printf '#include "Button.h"\n#include "internal/ButtonPaint.h"\n#include <vector>\n' > "$t/src/toolkit/widgets/Button.cpp"
  printf '#pragma once\n#include "Button.h"\n' > "$t/src/toolkit/platform/Backend.h"
  printf '#pragma once\n#include "Backend.h"\n#include "Button.h"\n' > "$t/src/toolkit/Toolkit.h"
  printf '#include "Toolkit.h"\n#include "Control.h"\n' > "$t/src/engine/Engine.cpp"
}

# file | line added | expected: ok or the text the refusal must contain
cases=(
  "src/toolkit/widgets/Button.cpp|#include \"AnsiString.h\"|ok"
  "src/toolkit/platform/Backend.h|#include \"internal/Dispatch.h\"|ok"
  "src/toolkit/base/AnsiString.h|#include \"Graphics.h\"|base/AnsiString.h: includes \"Graphics.h\" from graphics/"
  "src/toolkit/core/Control.cpp|#include \"Button.h\"|core/Control.cpp: includes \"Button.h\" from widgets/"
  "src/toolkit/core/Control.h|  #  include \"Backend.h\"|core/Control.h: includes \"Backend.h\" from platform/"
  "src/toolkit/core/Control.cpp|#include \"internal/ButtonPaint.h\"|from widgets/"
  "src/toolkit/core/Control.cpp|#include \"ButtonPaint.h\"|which its folder cannot reach"
  "src/engine/Engine.cpp|#include \"Dispatch.h\"|src/engine/Engine.cpp: includes the toolkit's internal header"
  "src/engine/Engine.cpp|#include \"internal/ButtonPaint.h\"|internal header"
  "src/toolkit/Loose.cpp|#include \"Control.h\"|src/toolkit/Loose.cpp: lies outside"
)

for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<< "$c"
  t=$(mktemp -d)
  make_tree "$t"
  printf '%s\n' "$line" >> "$t/$file"
  out=$(bash "$check" "$t" 2>&1); rc=$?
  if [[ $expected == ok ]]; then
    if (( rc != 0 )); then echo "FAIL: $file + $line: refused: $out"; failures=$((failures + 1)); fi
  elif (( rc == 0 )) || [[ $out != *"$expected"* ]]; then
    echo "FAIL: $file + $line: expected a refusal with '$expected', got ($rc): $out"
    failures=$((failures + 1))
  fi
  rm -rf "$t"
done

(( failures == 0 )) && echo "layer check: every case as expected"
exit $(( failures > 0 ))
