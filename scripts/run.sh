#!/usr/bin/env bash
# Set-up, build and start the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
program="$build_dir/app/RV_520"
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "RV_520 was not built in $build_dir" >&2
exit 1
