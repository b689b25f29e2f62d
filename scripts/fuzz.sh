#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for ${1:-60} seconds, in parallel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="$(nproc 2>/dev/null || echo 4)"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DKST_BUILD_FUZZ=ON -DKST_BUILD_TESTS=OFF \
  -DKST_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

mapfile -t targets < <(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets built" >&2
  exit 1
fi
export ASAN_OPTIONS=detect_leaks=0
pids=()
for t in "${targets[@]}"; do
  name="$(basename "$t")"
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  ( "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$corpus" $seeds >"$build_dir/$name.log" 2>&1 \
      && echo "$name: ok" ) || { echo "$name: FAILED"; tail -n 40 "$build_dir/$name.log"; exit 1; } &
  pids+=("$!")
done
status=0
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit "$status"
