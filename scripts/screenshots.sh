#!/usr/bin/env bash
# Screenshots (PNG) of the program under Wine on a private Xvfb, for a person to look at: the main
# window at start and with two rows filled, the open dialog previewing a file of a test plug-in's
# format, the result window with a result larger than its area, the error box of a failing run,
# the About box (at rest, with the pointer over the link, with the button held on it) and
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
showcase=$build/tests/app/app_showcase.exe
for file in "$program" "$showcase"; do
  if [[ ! -f $file ]]; then
    echo "screenshots: $file is missing; build it: cmake --build --preset win32" >&2
    exit 1
  fi
done
for tool in Xvfb import convert xdotool wine python3; do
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
# The application's own window (no size: Wine gives it 1 x 1) carries the title too and is skipped.
window() {
  for _ in $(seq 60); do
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if ((WIDTH > 1)); then
        echo "$id"
        return
      fi
    done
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

# client_click <window id> <client width> <client height> <x> <y>: a click at a client point of a
# top-level window (Wine draws the frame inside the X window when no window manager runs).
client_click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local frame=$(((WIDTH - $2) / 2))
  local top=$((HEIGHT - $3 - frame))
  xdotool mousemove $((X + frame + $4)) $((Y + top + $5)) click 1
  sleep 0.5
}
# dialog_click <dialog id> <x> <y>: a click at a point of a dialog's outer window.
dialog_click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.5
}
type_text() {
  xdotool type --delay 40 -- "$1"
  sleep 0.3
}

# --- The program ------------------------------------------------------------------------------
# A folder like an installation: the program, its help page and a test plug-in beside it (found by
# the program's search of its own folder), and two pictures larger than the result window: a
# Windows bitmap and one in the plug-in's format.
install=$(mktemp -d "$root/build/screenshots-install.XXXXXX")
trap 'cleanup; rm -rf "$install"' EXIT
cp "$program" "$install/"
[[ -f $build/app/help.htm ]] && cp "$build/app/help.htm" "$install/"
cp "$build/tests/plugins/decode_vti.spi" "$install/"
mkdir "$install/images"
python3 - "$install/images" <<'PY'
import math, struct, sys
folder = sys.argv[1]
width, height = 600, 450
def grey(x, y, phase):
    # Rings around a point, over a soft left-to-right ramp.
    r = math.hypot(x - width * phase, y - height / 2)
    return int(max(0, min(255, 70 + 90 * math.cos(r / 18) * math.exp(-r / 260) + x / 8)))
def rows(phase):
    for y in range(height):
        row = bytearray()
        for x in range(width):
            g = grey(x, y, phase)
            row += bytes((g, g, g))
        row += b"\0" * (-len(row) % 4)
        yield bytes(row)
bmp_rows = list(rows(0.4))
size = sum(map(len, bmp_rows))
with open(f"{folder}/rings.bmp", "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + size, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 2835, 2835, 0, 0))
    f.writelines(reversed(bmp_rows))  # bottom-up
with open(f"{folder}/ripple.vti", "wb") as f:
    f.write(b"VTI1" + struct.pack("<iiHHI", width, height, 24, 0, 0))
    f.writelines(rows(0.6))  # top row first
PY
folder_path="Z:${install//\//\\}\\images\\"

(cd "$install" && WINEPREFIX=$VELMORA_WINEPREFIX WINEARCH=win32 WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree=;mshtml=" wine "$install/velmora.exe") &
main=$(window Velmora)
shot "$out/main-window.png"

# Row 1: the coefficient typed, the file chosen in the open dialog with the plug-in file previewed.
client_click "$main" 403 276 60 65  # coefficient cell of row 1
type_text "1"
xdotool key Return
client_click "$main" 403 276 200 65  # file cell of row 1: the open dialog
dialog=$(window "Open")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dialog_click "$dialog" 350 303  # the file name box
type_text "$folder_path"
xdotool key Return  # into the folder
sleep 1
dialog_click "$dialog" 160 81  # the second file of the list: ripple.vti
shot "$out/open-dialog-plugin-preview.png"
xdotool key Return  # chosen
sleep 1

# Row 2: a negative coefficient on the bitmap, chosen by its name; a constant term.
client_click "$main" 403 276 60 86
type_text "-0.5"
xdotool key Return
client_click "$main" 403 276 200 86
dialog=$(window "Open")
dialog_click "$dialog" 350 303
type_text "${folder_path}rings.bmp"
xdotool key Return
sleep 1
client_click "$main" 403 276 130 196  # the constant term
type_text "64"
client_click "$main" 403 276 280 200  # 明度調整
shot "$out/main-window-rows.png"

# Run: the result window, with scroll bars for a result larger than its area.
client_click "$main" 403 276 64 240
result=$(window "結果画像")
shot "$out/result-window.png"
xdotool windowmove "$result" 600 420  # out of the way of the next shot
sleep 0.5

# A failing run: a coefficient that is no number.
client_click "$main" 403 276 60 86
type_text "x"
xdotool key Return
client_click "$main" 403 276 64 240
sleep 1.5  # the error box, captioned "Velmora" like the main window
shot "$out/error-box.png"
xdotool key Return  # OK
sleep 0.5

# The About box through the version button.
client_click "$main" 403 276 368 12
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
