#!/usr/bin/env bash
# Configures and builds the tree into ${BUILD_DIR:-build}. Extra CMake arguments may be
# given in KST_CMAKE_ARGS.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 4)"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build_dir" ${KST_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
