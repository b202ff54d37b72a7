#!/usr/bin/env bash
# Start-up of the player against the clock: the demo game started headless for one frame
# (TestPlay: straight onto the map), run RUNS times; prints the median and the fastest run
# from launch to the end of the first frame (the process exit included), as wall-clock time
# and as processor time (user + system), with the processor and the load average: on a busy
# machine the process waits for a core, so the processor time compares better across runs.
# Usage: scripts/bench-start.sh [BUILD_DIR (default build-release)] [RUNS (default 31)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-31}
[ -x "$build/bin/QAV_RT" ] || { echo "no $build/bin/QAV_RT: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo-game" "$work/game"  # saves and settings stay out of the build
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /' || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
TIMEFORMAT='%3R %3U %3S'
play() {
  XDG_CONFIG_HOME="$work/config" "$build/bin/QAV_RT" --headless --game "$work/game" --rtp "$build/bin/RTP" \
    --seed 1 --frames 1 TestPlay >/dev/null
}
play  # once untimed: the files are in the page cache for every timed run
for _ in $(seq "$runs"); do { time play; } 2>&1 | tail -1; done | awk -v n="$runs" '
  function median(v, k,   i, j, t) {  # sorts v[1..k] in place
    for (i = 2; i <= k; i++) { t = v[i]; for (j = i - 1; j > 0 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return v[int((k + 1) / 2)]
  }
  { wall[NR] = $1 * 1000; cpu[NR] = ($2 + $3) * 1000 }
  END {
    printf "start-up to the first frame (%d runs): wall median %.0f ms", n, median(wall, NR)
    printf ", fastest %.0f ms\n", wall[1]
    printf "start-up to the first frame (%d runs): processor median %.0f ms, least %.0f ms\n", n, median(cpu, NR), cpu[1]
  }'
