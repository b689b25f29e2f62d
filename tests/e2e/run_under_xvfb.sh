#!/usr/bin/env bash
# Runs a command under a virtual X server of its own (a free display, chosen by the
# server) on the xcb platform. Fails when Xvfb is missing: scripts/setup.sh installs it.
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "run_under_xvfb: Xvfb is not installed (scripts/setup.sh installs the xvfb package)" >&2
  exit 1
fi

work="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 1 200); do
  if [ -s "$work/display" ]; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_under_xvfb: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "run_under_xvfb: Xvfb gave no display within 10 s" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
echo "run_under_xvfb: DISPLAY=$DISPLAY"
set +e
"$@"
rc=$?
set -e
exit "$rc"
