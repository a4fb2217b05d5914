#!/usr/bin/env bash
# Screenshots (PNG) of the program under Wine on a private Xvfb, for a person to look at: the main
# window, the About box (at rest, with the pointer over the link, with the button held on it) and
# the test form with every control of the window layer; then the test form of the grid, scroll
# box, image and dialogs (scripts/screenshot-controls.sh). Needs the win32 build, imagemagick and
# xdotool.
#   usage: scripts/screenshots.sh [output folder]     (default: out/screenshots)
#   env:   VELMORA_BUILD  the win32 build folder (default: build/win32)
#          VELMORA_SCREENSHOT_WINEPREFIX  (default: build/wineprefix-screenshots, made on first use)
set -euo pipefail
root=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
build=${VELMORA_BUILD:-$root/build/win32}
out=${1:-$root/out/screenshots}
program=$build/app/velmora.exe
showcase=$build/tests/ui/ui_showcase.exe
for file in "$program" "$showcase"; do
  if [[ ! -f $file ]]; then
    echo "screenshots: $file is missing; build it: cmake --build --preset win32" >&2
    exit 1
  fi
done
for tool in Xvfb import convert xdotool wine; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshots: $tool is missing (apt-get install xvfb imagemagick xdotool wine)" >&2
    exit 1
  fi
done
mkdir -p "$out"

# A prefix of its own, on this run's display only: what ran in it before is stopped first.
export VELMORA_WINEPREFIX=${VELMORA_SCREENSHOT_WINEPREFIX:-$root/build/wineprefix-screenshots}
"$root/cmake/wine-prefix.sh"
WINEPREFIX=$VELMORA_WINEPREFIX wineserver -k 2>/dev/null || true

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX=$VELMORA_WINEPREFIX wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
export VELMORA_TEST_DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
export DISPLAY=$VELMORA_TEST_DISPLAY

# window <title pattern>: the X window of a top-level window whose whole caption matches (waits
# up to 30 s).
window() {
  for _ in $(seq 60); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) && [[ -n $id ]] && {
      echo "$id"
      return
    }
    sleep 0.5
  done
  echo "screenshots: no window \"$1\" appeared" >&2
  exit 1
}

# shot <png>: the screen, cut to the windows on it.
shot() {
  sleep 1  # painted
  import -window root "$1"
  convert "$1" -trim +repage "$1"
  echo "screenshots: $1"
}

# --- The program: main window, then the About box through the version button ----------------
"$root/cmake/wine-run.sh" "$program" &
main=$(window Velmora)
shot "$out/main-window.png"
xdotool key --window "$main" space  # the version button has the focus
about=$(window "バージョン情報")
shot "$out/about-box.png"

# The link, from the box's outer size and its client size of 239 x 157.
eval "$(xdotool getwindowgeometry --shell "$about")"
frame=$(((WIDTH - 239) / 2))
top=$((HEIGHT - 157 - frame))
xdotool mousemove $((X + frame + 60)) $((Y + top + 101))
shot "$out/about-box-link-hover.png"
xdotool mousedown 1
shot "$out/about-box-link-pressed.png"
xdotool mousemove $((X + frame + 60)) $((Y + top + 140))  # off the link: no click, nothing opens
xdotool mouseup 1
WINEPREFIX=$VELMORA_WINEPREFIX wineserver -k 2>/dev/null || true

# --- The test form with every control of the window layer -------------------------------------
"$root/cmake/wine-run.sh" "$showcase" 30 &
window "テストフォーム.*" >/dev/null
shot "$out/test-form.png"
WINEPREFIX=$VELMORA_WINEPREFIX wineserver -k 2>/dev/null || true

# --- The grid, scroll box, image and dialogs --------------------------------------------------
if [[ -x $root/scripts/screenshot-controls.sh ]]; then
  cleanup
  trap - EXIT
  VELMORA_BUILD=$build "$root/scripts/screenshot-controls.sh" "$out"
fi
