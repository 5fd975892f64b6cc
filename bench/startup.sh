#!/usr/bin/env bash
# Cold start to the first drawn frame and peak resident memory of the whole program.
#   bench/startup.sh [BUILD_DIR] [RUNS] [PROGRAM ARGS…]   (default: build/release, 10 runs)
# Each run starts the program on the offscreen video driver with a fresh data folder, lets it run
# 4.5 s of game time (start-up logo shown and hidden) and quits. The program's own timing line
# gives the time from process start to the first presented frame; /usr/bin/time -v gives the
# wall time of the whole run and the peak RSS. Prints one line per run and the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
extra=("$@")
bin="$build/bin/chainlight"
[ -x "$bin" ] || { echo "no program at $bin (build it first: cmake --build --preset release)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
first=() rss=()
for i in $(seq 1 "$runs"); do
  rm -rf "$work/data" && mkdir -p "$work/data"
  # Drop nothing from the page cache (that needs root and hides what a player sees on a second
  # start); the first run is the coldest and is reported too.
  /usr/bin/time -v -o "$work/time.txt" "$bin" --mute --data-dir "$work/data" --quit-after 4.5 "${extra[@]}" \
    >"$work/out.txt" 2>"$work/err.txt" || [ $? -eq 1 ] || { cat "$work/err.txt" >&2; exit 1; }   # 1: a --level run not won
  ms=$(sed -n 's/^first frame after \([0-9]*\) ms$/\1/p' "$work/err.txt")
  kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time.txt")
  printf 'run %2d: first frame %4s ms, peak RSS %6.1f MB\n' "$i" "$ms" "$(mb "$kb")"
  first+=("$ms") rss+=("$kb")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
max() { printf '%s\n' "$@" | sort -n | tail -1; }
printf 'median first frame %s ms (max %s ms, budget 300 ms)\n' "$(median "${first[@]}")" "$(max "${first[@]}")"
printf 'median peak RSS %s MB (max %s MB, budget 80 MB)\n' "$(mb "$(median "${rss[@]}")")" "$(mb "$(max "${rss[@]}")")"
