#!/usr/bin/env bash
# Headless play of the demo game's field against the clock: a new game, the opening
# messages, then the party walks around the village for the rest of the frames. Prints the
# frames per second and the multiple of real time (60 frames a second), with the processor
# and the load average; then the same for the field alone, after the opening's movie. The
# whole run includes the start-up (see bench-start.sh).
# Usage: scripts/bench-play.sh [BUILD_DIR (default build-release)] [FRAMES (default 6000)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
frames=${2:-6000}
[ -x "$build/bin/QAV_RT" ] || { echo "no $build/bin/QAV_RT: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "60 Decision tap"
  for f in $(seq 300 40 860); do echo "$f Decision tap"; done
  # Then round and round: right, up, left, down, three steps each (8 frames a step).
  f=950
  while [ "$f" -lt "$frames" ]; do
    for key in Right Up Left Down; do
      echo "$f $key down"
      echo "$((f + 20)) $key up"
      f=$((f + 24))
    done
  done
} > "$work/walk.txt"
cp -r "$build/demo-game" "$work/game"  # saves and settings stay out of the build
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /' || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Wall-clock and processor time (user + system): on a busy machine the process waits for
# a core, so the processor time is the figure that compares across runs.
TIMEFORMAT='%R %U %S'
play() {  # FRAMES [more options]: the wall-clock, user and system seconds of one run
  local n=$1
  shift
  { time XDG_CONFIG_HOME="$work/config" "$build/bin/QAV_RT" --headless --game "$work/game" \
    --rtp "$build/bin/RTP" --seed 1 --input "$work/walk.txt" --frames "$n" "$@" TestPlay >/dev/null; } 2>&1 | tail -1
}
times=$(play "$frames" --log "$work/log.jsonl")
report() {  # LABEL FRAMES "WALL USER SYSTEM"
  awk -v label="$1" -v n="$2" -v t="$3" 'BEGIN {
    split(t, f, " "); wall = f[1]; cpu = f[2] + f[3]
    printf "%s: wall %.3f s (%.0f frames per second, %.0fx real time)\n", label, wall, n / wall, n / 60 / wall
    printf "%s: processor %.3f s (%.0f frames per second, %.0fx real time)\n", label, cpu, n / cpu, n / 60 / cpu
  }'
}
report "$frames frames" "$frames" "$times"
# The demo's opening plays a movie, whose libraries the player loads for it: the frames after
# it (the field) are timed as the whole run less a run that stops where the movie ended.
opening=$(grep -m1 '"event":"movie"' "$work/log.jsonl" | sed 's/^{"frame":\([0-9]*\),.*/\1/' || true)
if [ -n "$opening" ] && [ "$opening" -lt "$frames" ]; then
  first=$(play "$opening")
  rest=$(awk -v a="$times" -v b="$first" 'BEGIN { split(a, x, " "); split(b, y, " ")
    printf "%.3f %.3f %.3f", x[1] - y[1], x[2] - y[2], x[3] - y[3] }')
  echo "start-up and opening with its movie, frames 1-$opening: processor $(awk -v t="$first" 'BEGIN {
    split(t, f, " "); printf "%.3f s", f[2] + f[3] }')"
  report "field, frames $((opening + 1))-$frames" "$((frames - opening))" "$rest"
fi
