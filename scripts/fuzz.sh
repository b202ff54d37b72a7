#!/bin/sh
# Runs every fuzz target for longer than CI does: SECONDS each (default 300), in a clang
# build with libFuzzer (build-fuzz/). The corpus grows outside the repository, in
# $QAV_FUZZ_CORPUS (default ~/.cache/qav-fuzz/<target>), starting from the kept seeds in
# tests/fuzz/corpus/<name>/; after each run it is merged down to the inputs that add
# coverage. Crashes land in <target>-crashes/ beside it and end the script with exit 1.
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=$(nproc 2>/dev/null || echo 4)
store=${QAV_FUZZ_CORPUS:-$HOME/.cache/qav-fuzz}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQAV_FUZZ=ON \
  -DQAV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target qav_fuzzers

status=0
for src in tests/fuzz/fuzz_*.cpp; do
  target=$(basename "$src" .cpp)
  name=${target#fuzz_*_}
  seeds=tests/fuzz/corpus/$name
  corpus=$store/$target
  crashes=$store/$target-crashes
  mkdir -p "$corpus" "$crashes"
  echo "== $target: $seconds s, corpus $corpus"
  set -- "$corpus"
  [ -d "$seeds" ] && set -- "$@" "$seeds"
  if ! ASAN_OPTIONS=detect_leaks=0 "build-fuzz/bin/$target" -max_total_time="$seconds" -max_len=65536 \
      -rss_limit_mb=2048 -timeout=60 -print_final_stats=1 -artifact_prefix="$crashes/" "$@"; then
    echo "== $target found a crash: see $crashes/"
    status=1
    continue
  fi
  # Keep only the inputs that add coverage.
  merged=$corpus.merged
  rm -rf "$merged" && mkdir -p "$merged"
  ASAN_OPTIONS=detect_leaks=0 "build-fuzz/bin/$target" -merge=1 -max_len=65536 -timeout=60 "$merged" "$@" \
    >/dev/null 2>&1 && rm -rf "$corpus" && mv "$merged" "$corpus" || rm -rf "$merged"
done
exit $status
