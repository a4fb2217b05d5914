#!/usr/bin/env bash
# Times velmora-cli side by side with the peer tools of the shared benchmark
# (ImageMagick, vips, numpy, OpenCV, GraphicsMagick, G'MIC: those installed)
# and with the I/O floor (reading every input, writing one file of the size of
# velmora-cli's result), on 8 inputs of 4096 x 4096 (or 3 of 1024 x 768).
# velmora-cli runs twice: on the machine's threads (velmora) and on one
# (velmora1, --threads 1). Whole processes, files in the page cache: one
# warm-up round, then RUNS rounds; in each round every command runs once, the
# order rotating. Prints each command's median and minimum wall time and, pair
# by pair within a round, the median ratio of each command's time to
# velmora-cli's; then velmora-cli against the floor and the fastest peer, its
# peak memory (maximum resident set, /usr/bin/time), and the machine's load
# before and after.
#
# Bitmap inputs take velmora-cli's streaming engine: one pass in strips of
# rows; with --stretch it makes the sums twice (the extremes first, then the
# levels) instead of keeping the sums of the whole image.
#
# usage: bench/compare.sh [options]
#   --set big24|big8|small24  24-bit or 8-bit palette inputs of 4096 x 4096, or
#                        3 24-bit inputs of 1024 x 768 (default big24)
#   --runs N             counted rounds (default 5)
#   --data DIR           inputs folder (default bench/data; generated if missing)
#   --cli PATH           velmora-cli (default build/linux/cli/velmora-cli)
#   --inputs-tool PATH   the generator (default build/linux/bench/velmora-bench-inputs)
#   --peers DIR          the peers' scripts (default ../shared/bench beside the repo)
#   --wine-cli PATH      also time the 32-bit Windows build under Wine (velmora32 and
#                        velmora32-1, on one thread) against the native one, and each
#                        build's start-up alone (start32, start: --version), to show the
#                        ratio of the work without it; WINEPREFIX as for wine (a
#                        wineserver already running spares its start-up)
#   --only "A B ..."     commands to time (velmora floor and peer names)
#   --out DIR            where the results are written (default: a new folder in TMPDIR);
#                        on a tmpfs (/dev/shm) the disk's writeback of velmora-cli's and
#                        the floor's 48 MiB leaves the times, which then show the work
#   --smoke              tiny inputs (3 of 64 x 64), one round, velmora and the floor
#                        only; fails when velmora-cli fails
# env: COEFS, CONST as for the peers (defaults 0.5 -0.25 0.6 0.125 -0.3 0.2 0.15 -0.05
#      and 20.5). Packages for the peers (Debian): imagemagick libvips-tools
#      python3-numpy python3-pil python3-opencv graphicsmagick gmic.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

set_name=big24 runs=5 data=$root/bench/data smoke=false only=""
cli=$root/build/linux/cli/velmora-cli
inputs_tool=$root/build/linux/bench/velmora-bench-inputs
wine_cli="" out_root=${TMPDIR:-/tmp}
peers=$(realpath -m "$root/../shared/bench")
while (($#)); do
  case $1 in
    --set) set_name=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    --inputs-tool) inputs_tool=$2; shift 2 ;;
    --peers) peers=$2; shift 2 ;;
    --wine-cli) wine_cli=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --out) out_root=$2; shift 2 ;;
    --smoke) smoke=true; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

size=4096 count=8 warmup=1 subset=$set_name
if [ "$set_name" = small24 ]; then
  size=1024x768 count=3 data=$data/small subset=big24
fi
if $smoke; then
  size=64 count=3 runs=1 warmup=0 only=${only:-velmora velmora1 floor}
fi
[ -x "$cli" ] || { echo "compare.sh: no velmora-cli at $cli (build it: cmake --preset linux && cmake --build build/linux)" >&2; exit 1; }
indir=$data/$subset
if [ ! -f "$indir/in_$((count - 1)).bmp" ]; then
  [ -x "$inputs_tool" ] || { echo "compare.sh: no input generator at $inputs_tool" >&2; exit 1; }
  echo "generating $count inputs of ${size}x$size in $data"
  "$inputs_tool" "$data" "$size" "$count"
fi
inputs=("$indir"/*.bmp)
coefs=(${COEFS:-0.5 -0.25 0.6 0.125 -0.3 0.2 0.15 -0.05})
constant=${CONST:-20.5}
((${#coefs[@]} >= ${#inputs[@]})) || { echo "compare.sh: need ${#inputs[@]} coefficients" >&2; exit 1; }
out=$(mktemp -d -p "$out_root")
trap 'rm -rf "$out"' EXIT

pairs=()
for i in "${!inputs[@]}"; do pairs+=("${coefs[$i]}" "${inputs[$i]}"); done
velmora_cmd=("$cli" -q -o "$out/velmora.bmp" -c "$constant" "${pairs[@]}")
"${velmora_cmd[@]}" || { echo "compare.sh: velmora-cli failed" >&2; exit 1; }
result_size=$(stat -c %s "$out/velmora.bmp")

# name -> command (a shell word list run through bash -c)
declare -A command
q() { printf '%q ' "$@"; }
command[velmora]=$(q "${velmora_cmd[@]}")
command[velmora1]=$(q "${velmora_cmd[@]}" --threads 1)
if [ -n "$wine_cli" ]; then
  winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
  wine_pairs=()
  for i in "${!inputs[@]}"; do wine_pairs+=("${coefs[$i]}" "$(winpath "${inputs[$i]}")"); done
  wine_cmd=(wine "$wine_cli" -q -o "$(winpath "$out/velmora32.bmp")" -c "$constant" "${wine_pairs[@]}")
  command[velmora32]=$(q "${wine_cmd[@]}")
  command[velmora32-1]=$(q "${wine_cmd[@]}" --threads 1)
  # Start-up alone: each build printing its version and ending.
  command[start32]=$(q wine "$wine_cli" --version)
  command[start]=$(q "$cli" --version)
fi
command[floor]="cat $(q "${inputs[@]}")>/dev/null; head -c $result_size /dev/zero > $(q "$out/floor.bmp")"
py=/usr/bin/python3
have() { command -v "$1" >/dev/null 2>&1; }
pyhas() { [ -x "$py" ] && "$py" -c "import $1" >/dev/null 2>&1; }
peer_list=()
if [ -d "$peers" ]; then
  have convert && peer_list+=(imagemagick)
  have vips && peer_list+=(vips)
  pyhas "numpy, PIL" && peer_list+=(numpy numpyf)
  pyhas cv2 && peer_list+=(opencv)
  have gm && peer_list+=(graphicsmagick)
  have gmic && peer_list+=(gmic)
fi
for peer in "${peer_list[@]}"; do
  case $peer in
    numpy) command[$peer]="$(q "$peers/peer_numpy.py" "$indir" "$out/$peer.bmp")" ;;
    numpyf) command[$peer]="$(q "$peers/peer_numpy.py" --float "$indir" "$out/$peer.bmp")" ;;
    opencv) command[$peer]="$(q "$peers/peer_opencv.py" "$indir" "$out/$peer.bmp")" ;;
    *) command[$peer]="$(q "$peers/peer_$peer.sh" "$indir" "$out/$peer.bmp")" ;;
  esac
done
names=(velmora velmora1 floor "${peer_list[@]}")
[ -n "$wine_cli" ] && names+=(velmora32 velmora32-1 start32 start)
if [ -n "$only" ]; then names=($only); fi
for name in "${names[@]}"; do
  [ -n "${command[$name]:-}" ] || { echo "compare.sh: no command $name (not installed?)" >&2; exit 1; }
done

export COEFS="${coefs[*]}" CONST="$constant"
declare -A times  # name -> space-separated seconds, one per counted round
time_once() {  # time_once NAME: prints wall seconds; fails when the command fails
  local start end
  start=$EPOCHREALTIME
  bash -c "${command[$1]}" >/dev/null 2>&1 || return 1
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "set $set_name: ${#inputs[@]} inputs of $(basename "${inputs[0]}") size $(stat -c %s "${inputs[0]}") bytes;" \
  "$warmup warm-up and $runs counted rounds; commands: ${names[*]}"
failed=false
for ((round = 1 - warmup; round <= runs; round++)); do
  n=${#names[@]}
  for ((k = 0; k < n; k++)); do
    name=${names[$(((k + round + n) % n))]}
    if ! t=$(time_once "$name"); then
      echo "compare.sh: $name failed" >&2
      failed=true
      continue
    fi
    ((round >= 1)) && times[$name]+="$t "
  done
done
$failed && [ "${times[velmora]:-}" = "" ] && exit 1

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { tr ' ' '\n' | grep . | sort -g | head -1; }
ratios() {  # ratios A B: per round A/B
  paste -d' ' <(echo "${times[$1]}" | tr ' ' '\n' | grep .) <(echo "${times[$2]}" | tr ' ' '\n' | grep .) |
    awk '{ printf "%.4f ", $1 / $2 }'
}
printf '\n%-16s %10s %10s %14s\n' command "median s" "min s" "x velmora"
for name in "${names[@]}"; do
  [ -n "${times[$name]:-}" ] || continue
  ratio=-
  [ -n "${times[velmora]:-}" ] && ratio=$(ratios "$name" velmora | median)
  printf '%-16s %10s %10s %14s\n' "$name" "$(echo "${times[$name]}" | median)" \
    "$(echo "${times[$name]}" | minimum)" "$ratio"
done
echo
if [ -n "${times[floor]:-}" ]; then
  [ -n "${times[velmora]:-}" ] &&
    echo "velmora-cli / I/O floor (median of per-round ratios): $(ratios velmora floor | median)"
  [ -n "${times[velmora1]:-}" ] &&
    echo "velmora-cli --threads 1 / I/O floor (median of per-round ratios): $(ratios velmora1 floor | median)"
fi
fastest="" best=""
for name in "${peer_list[@]}"; do
  [ -n "${times[$name]:-}" ] || continue
  m=$(echo "${times[$name]}" | median)
  if [ -z "$best" ] || awk -v a="$m" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$m fastest=$name; fi
done
if [ -n "$fastest" ]; then
  echo "fastest peer: $fastest; $fastest / velmora-cli (median of per-round ratios): $(ratios "$fastest" velmora | median)"
  [ -n "${times[velmora1]:-}" ] &&
    echo "fastest peer: $fastest; $fastest / velmora-cli --threads 1 (median of per-round ratios): $(ratios "$fastest" velmora1 | median)"
fi
if [ -n "${times[velmora32]:-}" ]; then
  echo "velmora-cli.exe under Wine / velmora-cli (median of per-round ratios): $(ratios velmora32 velmora | median)"
  [ -n "${times[velmora32-1]:-}" ] && [ -n "${times[velmora1]:-}" ] &&
    echo "velmora-cli.exe --threads 1 under Wine / velmora-cli --threads 1 (median of per-round ratios): $(ratios velmora32-1 velmora1 | median)"
  if [ -n "${times[start32]:-}" ] && [ -n "${times[start]:-}" ]; then
    # The work of a run without each build's start-up: Wine's own start of a process is
    # tens of milliseconds whatever the program (see the README).
    work() {  # work RUN START: per round RUN - START
      paste -d' ' <(echo "${times[$1]}" | tr ' ' '\n' | grep .) <(echo "${times[$2]}" | tr ' ' '\n' | grep .) |
        awk '{ printf "%.4f ", $1 - $2 }'
    }
    echo "start-up (--version): velmora-cli.exe under Wine $(echo "${times[start32]}" | median) s," \
      "velmora-cli $(echo "${times[start]}" | median) s"
    work_ratio() {  # work_ratio WINE_RUN NATIVE_RUN: median per-round ratio of the work
      paste -d' ' <(work "$1" start32 | tr ' ' '\n' | grep .) <(work "$2" start | tr ' ' '\n' | grep .) |
        awk '{ printf "%.4f ", $1 / $2 }' | median
    }
    echo "the same without start-up (median of per-round ratios): $(work_ratio velmora32 velmora)"
    [ -n "${times[velmora32-1]:-}" ] && [ -n "${times[velmora1]:-}" ] &&
      echo "the same on one thread without start-up: $(work_ratio velmora32-1 velmora1)"
  fi
  [ -f "$out/velmora32.bmp" ] && { cmp -s "$out/velmora32.bmp" "$out/velmora.bmp" &&
    echo "velmora-cli.exe's result: the same bytes" || echo "velmora-cli.exe's result DIFFERS"; }
fi
if [ -x /usr/bin/time ]; then
  for name in velmora velmora1; do
    [ -n "${times[$name]:-}" ] || continue
    kib=$(/usr/bin/time -f %M bash -c "exec ${command[$name]} 2>/dev/null" 2>&1 >/dev/null | tail -1)
    echo "$name peak memory (maximum resident set): $((kib / 1024)) MiB"
  done
fi
echo "load average (1, 5, 15 min) before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
if [ -x "$peers/check.py" ] && pyhas "numpy, PIL" && ! $smoke; then
  echo; echo "velmora-cli's result against the peers' references (check.py):"
  "$peers/check.py" "$indir" "$out/velmora.bmp" || true
fi
! $failed
