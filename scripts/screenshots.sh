#!/usr/bin/env bash
# Regenerates the README's screenshots (docs/images/main-window-zh.png and -en.png): the
# program on a virtual X server (Xvfb, the real xcb platform), connected to a simulated
# drive on a pseudo-terminal, with a sine pattern running.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build_dir="${BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 4)"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build_dir" ${KST_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$jobs}" --target main_window_screenshots
out="$root/docs/images"
mkdir -p "$out"
# A screen larger than the window's built size (1214 x 718 plus the menu bar).
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1400x900x24" \
  "$build_dir/tools/main_window_screenshots" "$out"
