#!/usr/bin/env bash
# The drawing benchmark from the usual build (build/) and from the optimised one
# (build-release/), one after the other, so the two tables of ratios can be compared.
# Extra arguments go to both runs (for example --benchmark_repetitions=5); QAV_SIMD in the
# environment caps the kernels as usual.
set -euo pipefail
cd "$(dirname "$0")/.."
for dir in build build-release; do
  [ -f "$dir/CMakeCache.txt" ] || continue
  cmake --build "$dir" --target graphics_bench >/dev/null
  echo "== $dir"
  "$dir/bin/graphics_bench" --benchmark_min_time=0.2 "$@" 2>&1 | sed -n '1,3p;/x clear/,$p'
done
