#!/usr/bin/env bash
# Makes sure a private Wine prefix exists: created once (wineboot takes ~15 s), with the Japanese
# UI fonts mapped to the IPA Gothic fonts. Safe to call from many processes at once: the first
# one builds the prefix under a lock, the others wait for it.
#   wine-prefix.sh             the display prefix, $VELMORA_WINEPREFIX
#   wine-prefix.sh --headless  the prefix for programs without windows, $VELMORA_WINEPREFIX-headless,
#                              whose graphics driver is Wine's null driver (drawing into memory
#                              works, nothing reaches an X display)
#   env: VELMORA_WINEPREFIX (default: <repo>/build/wineprefix)
# Two prefixes, because each has one desktop process whose graphics driver is fixed by the
# process that happens to start it: display and headless programs must not share one.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$(realpath -m "${VELMORA_WINEPREFIX:-$here/../build/wineprefix}")
headless=false
if [ "${1:-}" = --headless ]; then
  prefix=$prefix-headless
  headless=true
fi
# The marker holds a stamp of this script: after a change to the settings below, an existing
# prefix gets them on its next use (without a second wineboot).
ready="$prefix/.velmora-ready"
stamp=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)
[ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono/Gecko download prompts; the tests need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# Wine converts command-line text with the locale's charset; the font names are UTF-8.
export LC_ALL=C.UTF-8
unset DISPLAY

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0

if [ ! -f "$prefix/system.reg" ]; then
  echo "wine-prefix: creating $prefix" >&2
  wineboot -i >/dev/null 2>&1
  wineserver -w
else
  echo "wine-prefix: updating $prefix" >&2
fi
replacements='HKCU\Software\Wine\Fonts\Replacements'
wine reg add "$replacements" /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f >/dev/null
wine reg add "$replacements" /v 'ＭＳ ゴシック' /t REG_SZ /d IPAGothic /f >/dev/null
# The system's own UI font links to "MS UI Gothic" for Japanese (window captions, message boxes).
wine reg add "$replacements" /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic /f >/dev/null
# No window manager runs on the test display: unmanaged windows hide and close at once instead of
# waiting two seconds each for a manager that never answers.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
if $headless; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null
fi
# The caption buttons are glyphs of the Marlett font, which this Wine does not find in its own data
# folder: without a copy in the prefix's font folder they draw as the letters "0 1 r".
for fonts in /usr/share/wine/fonts /usr/lib/wine/fonts; do
  if [ -f "$fonts/marlett.ttf" ]; then
    cp "$fonts/marlett.ttf" "$prefix/drive_c/windows/Fonts/"
    break
  fi
done
wineserver -w
echo "$stamp" >"$ready"
