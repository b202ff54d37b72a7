#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang python3
  libsdl2-dev
  libfluidsynth-dev fluid-soundfont-gm
  libmpg123-dev libvorbis-dev libopusfile-dev libopusenc-dev libopus-dev libogg-dev
  libimagequant-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfreetype-dev xfonts-efont-unicode
  zlib1g-dev
  libgtk-3-dev
  liblhasa-dev lhasa
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth sox lame
  gettext
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
