#!/usr/bin/env bash
# Runs a program of a Windows cross build under Wine; CTest calls it as the emulator of the
# suites of such a build:
#   run_under_wine.sh --prefix <WINEPREFIX> [--dlls <dir:dir:...>] [--qtest | --desktop]
#                     <program.exe> [args...]
# The DLL folders go on Wine's search path. Wine hands the QT_* variables of this environment
# to the program only when they are named WINEQT_*: they are passed on so. A Qt Test suite
# (--qtest) writes its log to a file, since Wine loses its console output; it is printed here.
# With --desktop the program runs on Windows' own platform (QT_QPA_PLATFORM is not passed on)
# and its windows open in a virtual desktop of Wine's on $DISPLAY: without a window manager,
# as under Xvfb, Wine waits 2 s for one whenever a top-level window hides. Its exit code is
# then not passed on.
set -euo pipefail

prefix=""
dlls=""
qtest=0
desktop=0
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --dlls) dlls="$2"; shift 2 ;;
    --qtest) qtest=1; shift ;;
    --desktop) desktop=1; shift ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ] || [ -z "$prefix" ]; then
  echo "usage: run_under_wine.sh --prefix <dir> [--dlls <dirs>] [--qtest | --desktop] <program> [args...]" >&2
  exit 2
fi
program="$1"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No installers for Wine's .NET and HTML engines (nothing here uses them).
export WINEDLLOVERRIDES="mscoree,mshtml="
# A new prefix is made once, before the first program starts (which fails otherwise); suites
# start in parallel, so one makes it and the others wait.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  ) 9>"$WINEPREFIX.lock"
fi

winpath() { printf 'Z:%s' "${1//\//\\}"; }
search=""
IFS=: read -r -a dirs <<<"$dlls"
for d in "${dirs[@]}"; do
  [ -n "$d" ] && search="${search:+$search;}$(winpath "$d")"
done
export WINEPATH="$search"

while IFS= read -r name; do
  if [ "$desktop" -eq 0 ] || [ "$name" != QT_QPA_PLATFORM ]; then
    export "WINE$name=${!name}"
  fi
done < <(compgen -e | grep '^QT_' || true)

if [ "$desktop" -eq 1 ]; then
  exec wine explorer /desktop=kst,1600x1200 "$program" "$@"
fi
if [ "$qtest" -eq 0 ]; then
  exec wine "$program" "$@"
fi

# The log is followed as it grows, so that a suite that hangs shows how far it came.
log="$(mktemp --suffix=.txt)"
trap 'rm -f "$log"' EXIT
wine "$program" "$@" -o "$(winpath "$log"),txt" &
suite=$!
tail -n +1 -F --pid="$suite" "$log" 2>/dev/null &
follower=$!
set +e
wait "$suite"
rc=$?
wait "$follower"
set -e
exit "$rc"
