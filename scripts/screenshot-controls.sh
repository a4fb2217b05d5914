#!/usr/bin/env bash
# Screenshots (PNG) of the test form of the string grid, scroll box and image control, and of the
# open-picture dialog with its preview, taken under Wine on a private Xvfb so that a person can
# look at them. Needs the win32 build (vcl_window_demo) and imagemagick.
#   usage: scripts/screenshot-controls.sh [output folder]     (default: build/screenshots)
#   env:   VELMORA_BUILD  the win32 build folder (default: build/win32)
#          VELMORA_SCREENSHOT_WINEPREFIX  (default: build/wineprefix-screenshots, made on first use)
set -euo pipefail
root=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
build=${VELMORA_BUILD:-$root/build/win32}
out=${1:-$root/build/screenshots}
demo=$build/tests/vcl/window/vcl_window_demo.exe
if [[ ! -f $demo ]]; then
  echo "screenshot-controls: $demo is missing; build it: cmake --build --preset win32" >&2
  exit 1
fi
mkdir -p "$out"
# A prefix of its own: the processes of one prefix share one X display, and the test prefix may be
# busy on another.
export VELMORA_WINEPREFIX=${VELMORA_SCREENSHOT_WINEPREFIX:-$root/build/wineprefix-screenshots}
"$root/cmake/wine-prefix.sh"

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
export VELMORA_TEST_DISPLAY=":$(tr -d '[:space:]' <"$display_file")"

# shot <mode> <png>: runs the demo for 20 s, waits until its windows are on the screen (the first
# start on a new display takes a while), then takes the screen, cut to the windows.
shot() {
  "$root/cmake/wine-run.sh" "$demo" "$1" 20 &
  local demo_pid=$! colours=1
  for _ in $(seq 60); do
    sleep 0.5
    import -display "$VELMORA_TEST_DISPLAY" -window root "$2"
    colours=$(convert "$2" -format '%k' info:)
    ((colours > 1)) && break
  done
  sleep 2  # the dialog fills its list and its preview
  import -display "$VELMORA_TEST_DISPLAY" -window root "$2"
  convert "$2" -trim +repage "$2"
  wait "$demo_pid" || true
  echo "screenshot-controls: $2"
}
shot form "$out/controls-form.png"
shot dialog "$out/controls-open-picture-dialog.png"
