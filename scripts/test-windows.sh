#!/usr/bin/env bash
# The Windows pass: cross-builds the tree for Windows x64 with MinGW-w64 against the Qt for
# Windows of the toolchains folder, runs under Wine the suites that build for Windows and
# checks the installed RV_520.exe (it starts from its folder, and ends promptly and cleanly
# once its window is closed). Exits non-zero when anything fails.
#   KST_TOOLCHAINS_DIR  folder of qt-5.15.8-win32-g++-x86_64-posix.tar.xz
#                       (default: shared/toolchains beside the tree's folder)
#   BUILD_DIR           build folder (default: build-win); the Qt is unpacked into it
#   KST_CMAKE_ARGS      further CMake arguments
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" windows

toolchains="${KST_TOOLCHAINS_DIR:-$root/../shared/toolchains}"
build_dir="${BUILD_DIR:-$root/build-win}"
jobs="$(nproc 2>/dev/null || echo 4)"
archive="$toolchains/qt-5.15.8-win32-g++-x86_64-posix.tar.xz"
if [ ! -f "$archive" ]; then
  echo "test-windows: no Qt for Windows at $archive (set KST_TOOLCHAINS_DIR)" >&2
  exit 1
fi

# The Qt unpacks to qt/, once per archive.
qt_dir="$build_dir/qt"
stamp="$(stat -c '%s %Y' "$archive")"
if [ ! -f "$qt_dir/bin/Qt5Core.dll" ] || [ "$(cat "$build_dir/qt.stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$qt_dir"
  mkdir -p "$build_dir"
  tar -xJf "$archive" -C "$build_dir"
  echo "$stamp" >"$build_dir/qt.stamp"
fi

mkdir -p "$build_dir"
# shellcheck disable=SC2086
if ! cmake -S "$root" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_dir" ${KST_CMAKE_ARGS:-} >"$build_dir/configure.log" 2>&1; then
  cat "$build_dir/configure.log" >&2
  exit 1
fi
grep -E "suites need POSIX|not built|not found" "$build_dir/configure.log" || true
cmake --build "$build_dir" --parallel "$jobs"

stop_wine() {
  for prefix in "$build_dir"/wine-prefix*/; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
}
trap stop_wine EXIT
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --no-tests=error || status=$?
grep -ho "the installed RV_520.exe ended [0-9]* ms after its window's close, exit code [0-9]*" \
  "$build_dir/Testing/Temporary/LastTest.log" || true
exit "$status"
