#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the tool (and a CJK
# font, so the Chinese interface renders, a sans of Arial's widths standing in for Windows'
# interface font, and a virtual X server for the real-display runs, with the X client
# library the end-to-end suite closes the program's window through).
# `setup.sh windows` adds the Windows cross build: MinGW-w64 (posix threads, as the Qt for
# Windows was built with) and Wine, which runs what it builds.
set -euo pipefail

packages=(
  cmake g++ make pkg-config binutils
  qtbase5-dev qtbase5-private-dev libqt5serialport5-dev libqt5charts5-dev
  qttools5-dev qttools5-dev-tools
  libbenchmark-dev clang libclang-rt-14-dev
  libmodbus-dev
  fonts-wqy-microhei fonts-liberation2
  xvfb xauth libx11-dev
)
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
