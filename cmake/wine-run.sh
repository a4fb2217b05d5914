#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix and passes its exit code
# through. CMake uses it as CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs win32 tests with it.
#   env: VELMORA_WINEPREFIX   prefix folder (default: <repo>/build/wineprefix)
#        VELMORA_TEST_DISPLAY X display for the programs (e.g. ":99" of an Xvfb); when unset,
#                             DISPLAY is left as it is
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VELMORA_WINEPREFIX=$(realpath -m "${VELMORA_WINEPREFIX:-$here/../build/wineprefix}")
"$here/wine-prefix.sh" || exit 125

export WINEPREFIX="$VELMORA_WINEPREFIX" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
if [ -n "${VELMORA_TEST_DISPLAY:-}" ]; then
  export DISPLAY="$VELMORA_TEST_DISPLAY"
fi
exec wine "$@"
