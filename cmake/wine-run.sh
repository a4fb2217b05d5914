#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix and passes its exit code
# through. CMake uses it as CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs win32 tests with it.
#   env: VELMORA_WINEPREFIX   prefix folder (default: <repo>/build/wineprefix)
#        VELMORA_TEST_DISPLAY X display for the programs (e.g. ":99" of an Xvfb); when unset,
#                             DISPLAY is left as it is
#        VELMORA_NO_DISPLAY   1: a program without windows on the screen (ctest sets it for
#                             tests without NEEDS_DISPLAY); it runs in the headless prefix
#                             $VELMORA_WINEPREFIX-headless, away from any display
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
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
exec wine "$@"
