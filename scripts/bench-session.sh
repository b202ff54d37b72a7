#!/usr/bin/env bash
# A long session of the demo game, headless: a new game and its opening, a save from the
# menu, then round after round of F12, Continue, load, a short walk, the menu and a save
# again. Plays MINUTES of game time (default 60) and, to compare, the first minute alone;
# prints the peak resident memory of both and the growth per hour of play after the
# first minute (goal: under 1 MB per hour).
# Usage: scripts/bench-session.sh [BUILD_DIR (default build-release)] [MINUTES (default 60)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
minutes=${2:-60}
[ -x "$build/bin/QAV_RT" ] || { echo "no $build/bin/QAV_RT: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

round=700  # frames of one round
# The script for a session of FRAMES frames.
script() {
  local frames=$1
  echo "60 Decision tap"  # title: new game
  for f in $(seq 300 40 860); do echo "$f Decision tap"; done  # the opening's messages
  # Menu, its fifth command (save), slot 1, back to the field.
  echo "1000 Cancel tap"
  for f in 1060 1070 1080 1090; do echo "$f Down tap"; done
  echo "1100 Decision tap"
  echo "1160 Decision tap"
  echo "1240 Cancel tap"
  local b=1400
  while [ $((b + round)) -le "$frames" ]; do
    echo "$b F12 tap"                        # back to the title
    echo "$((b + 120)) Down tap"             # Continue
    echo "$((b + 130)) Decision tap"
    echo "$((b + 200)) Decision tap"         # load the latest save
    echo "$((b + 320)) Right down"           # a short walk there and back
    echo "$((b + 350)) Right up"
    echo "$((b + 360)) Left down"
    echo "$((b + 390)) Left up"
    echo "$((b + 420)) Cancel tap"           # the menu, save into slot 1, the field
    for d in 480 490 500 510; do echo "$((b + d)) Down tap"; done
    echo "$((b + 520)) Decision tap"
    echo "$((b + 580)) Decision tap"
    echo "$((b + 660)) Cancel tap"
    b=$((b + round))
  done
}

# Peak resident memory (KB) of one headless session of FRAMES frames.
peak() {
  local frames=$1
  rm -rf "$work/game" "$work/config"
  cp -r "$build/demo-game" "$work/game"
  script "$frames" > "$work/session.txt"
  XDG_CONFIG_HOME="$work/config" python3 - "$build/bin/QAV_RT" --headless --game "$work/game" --rtp "$build/bin/RTP" --seed 1 \
    --input "$work/session.txt" --frames "$frames" TestPlay <<'EOF'
import resource, subprocess, sys
code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode
if code != 0:
    sys.exit("QAV_RT ended with exit code %d" % code)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
EOF
}

short=3600                            # the first minute
long=$((minutes * 3600))
[ "$long" -gt "$short" ] || { echo "MINUTES must be more than 1" >&2; exit 1; }
first=$(peak "$short")
whole=$(peak "$long")
rounds=$(( (long - 1400) / round ))
awk -v a="$first" -v b="$whole" -v m="$minutes" -v r="$rounds" 'BEGIN {
  printf "first minute: peak %d KB\n", a
  printf "%d minutes (%d rounds of load, walk, menu and save): peak %d KB\n", m, r, b
  printf "growth after the first minute: %.0f KB per hour of play\n", (b - a) * 60 / (m - 1)
}'
