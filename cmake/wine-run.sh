#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix and passes its exit code
# through. CMake uses it as CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs win32 tests with it.
#   env: VELMORA_WINEPREFIX   prefix folder (default: <repo>/build/wineprefix)
#        VELMORA_TEST_DISPLAY X display for the programs (e.g. ":99" of an Xvfb); when unset,
#                             DISPLAY is left as it is
#        VELMORA_NO_DISPLAY   1: a program without windows on the screen (ctest sets it for
#                             tests without NEEDS_DISPLAY); it runs in the headless prefix
#                             $VELMORA_WINEPREFIX-headless, away from any display
#        VELMORA_WINEDEBUG    Wine's trace channels for the run, on stderr (default: none)
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VELMORA_WINEPREFIX=$(realpath -m "${VELMORA_WINEPREFIX:-$here/../build/wineprefix}")
if [ "${VELMORA_NO_DISPLAY:-}" = 1 ]; then
  "$here/wine-prefix.sh" --headless || exit 125
  export WINEPREFIX="$VELMORA_WINEPREFIX-headless"
  unset DISPLAY
else
  "$here/wine-prefix.sh" || exit 125
  export WINEPREFIX="$VELMORA_WINEPREFIX"
  if [ -n "${VELMORA_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$VELMORA_TEST_DISPLAY"
  fi
fi
export WINEARCH=win32 WINEDEBUG="${VELMORA_WINEDEBUG:--all}"
# No debugger on an unhandled exception: winedbg would wait for a user, and the program should
# end with its exception code (an access violation exits with 5, the code's low byte).
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"

# Wine itself (not the Windows program: its faults end it with a Windows exit code) now and
# then dies of a Linux signal while a process shuts down, or hangs, mostly when many Wine
# processes start at once. Such a run is repeated once, and said so on stderr; a program that
# fails or hangs twice fails. Standard output is held back until the attempt that counts has
# ended, so that a repeated run never doubles it (ctest reads test lists from it).
limit=${VELMORA_WINE_TIMEOUT:-120}
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 125
child=
trap 'rm -f "$output"' EXIT
trap '[ -n "$child" ] && kill -TERM "$child" 2>/dev/null; cat "$output"; exit 143' TERM INT HUP
for attempt in 1 2; do
  timeout --kill-after=10 "$limit" wine "$@" <&0 >"$output" &
  child=$!
  wait "$child"
  rc=$?
  child=
  case $rc in
    124 | 137) why="did not end within $limit s" ;;
    134 | 135 | 139) why="Wine died of signal $((rc - 128))" ;;
    *) break ;;
  esac
  echo "wine-run: $why (attempt $attempt): $*" >&2
done
cat "$output"
exit "$rc"
