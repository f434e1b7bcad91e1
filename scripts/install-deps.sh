#!/usr/bin/env bash
# Installs every Debian package Tidepool needs to build, test, play and fuzz,
# only those that are missing. Quiet and quick when everything is there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git lld
  # engine libraries
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev librecast-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev libfmt-dev libspdlog-dev
  libcli11-dev libstb-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts, a display for screenshots, software GL
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  # fuzzing (libFuzzer ships with clang's runtime)
  clang-14 libclang-rt-14-dev
  # the formatter CI holds every C++ file to
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
