#!/usr/bin/env bash
# Start-up of the whole program beside a bare SDL2 program (bench/bare_window.c: the same hints,
# window size, renderer kind and audio set-up, one frame presented), side by side in one run.
#   bench/startup.sh [BUILD_DIR] [RUNS] [PROGRAM ARGS…]   (default: build/release, 10 runs)
#   bench/startup.sh --budgets [BUILD_DIR] [RUNS]          the four budgeted runs one after another:
#     the normal start's first frame, `--level 130 --hard`'s first frame (RUNS each, default 7),
#     the peak RSS after 20 s of the normal start and after 10 s of hard level 131 (3 runs each)
# Each run starts the bare program, then the game, each as a new process (the game with a fresh
# data folder), alternately, on the video driver of SDL_VIDEODRIVER (offscreen unless set) and
# SDL's dummy audio driver. The game draws its first frame and quits (--quit-after 0.01) unless the
# arguments say otherwise (for example --quit-after 20, or --level 130 --hard). Per program:
#   first frame  the program's own line "first frame after N ms", from static initialisation
#   process      wall time from starting the process to its exit
#   peak RSS     Maximum resident set size of /usr/bin/time -v
# Prints one line per run, the medians and the game's medians over the bare program's.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1-}" = --budgets ]; then
  build=${2:-build/release} runs=${3:-7}
  for args in "$runs" "$runs --level 130 --hard" "3 --quit-after 20" "3 --level 130 --hard --quit-after 10"; do
    # shellcheck disable=SC2086
    "$0" "$build" $args | sed -n '/^medians/,$p'
    echo
  done
  exit 0
fi
build=${1:-build/release}
runs=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
extra=("$@")
game="$build/bin/chainlight" bare="$build/bench/bare_window"
for bin in "$game" "$bare"; do
  [ -x "$bin" ] || { echo "no program at $bin (build it first: cmake --build --preset release)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
case " ${extra[*]-} " in *" --quit-after "*) ;; *) extra+=(--quit-after 0.01) ;; esac
size=()
for ((i = 0; i < ${#extra[@]}; ++i)); do [ "${extra[$i]}" = --size ] && size=(--size "${extra[$((i + 1))]}"); done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy

# One run of a program: "first-frame-ms process-ms peak-rss-kb".
measure() {
  local t0 t1 ms kb
  t0=$(date +%s%N)
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || [ $? -eq 1 ] ||
    { cat "$work/err.txt" >&2; exit 1; }   # 1: a --level run not won
  t1=$(date +%s%N)
  ms=$(sed -n 's/^first frame after \([0-9.]*\) ms$/\1/p' "$work/err.txt")
  kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time.txt")
  [ -n "$ms" ] || { echo "no first-frame line from $1:" >&2; cat "$work/err.txt" >&2; exit 1; }
  echo "$ms $(( (t1 - t0) / 1000000 )) $kb"
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
bf=() bp=() br=() gf=() gp=() gr=()
for i in $(seq 1 "$runs"); do
  measure "$bare" "${size[@]}" >"$work/m.txt"
  read -r f p r <"$work/m.txt"
  [ "$i" -gt 1 ] || renderer=$(sed -n 's/^renderer \(.*\)$/\1/p' "$work/err.txt")
  bf+=("$f") bp+=("$p") br+=("$r")
  printf 'run %2d  bare: first frame %7.2f ms, process %5d ms, peak RSS %6.1f MB\n' "$i" "$f" "$p" "$(awk -v k="$r" 'BEGIN {print k / 1024}')"
  rm -rf "$work/data" && mkdir -p "$work/data"
  measure "$game" --data-dir "$work/data" "${extra[@]}" >"$work/m.txt"
  read -r f p r <"$work/m.txt"
  gf+=("$f") gp+=("$p") gr+=("$r")
  printf 'run %2d  game: first frame %7.2f ms, process %5d ms, peak RSS %6.1f MB\n' "$i" "$f" "$p" "$(awk -v k="$r" 'BEGIN {print k / 1024}')"
done

echo "medians of $runs runs, $SDL_VIDEODRIVER video driver (bare program: renderer $renderer); game arguments: ${extra[*]}"
awk -v bf="$(median "${bf[@]}")" -v gf="$(median "${gf[@]}")" -v bp="$(median "${bp[@]}")" -v gp="$(median "${gp[@]}")" \
    -v br="$(median "${br[@]}")" -v gr="$(median "${gr[@]}")" 'BEGIN {
  printf "              %12s %12s %8s\n", "bare", "game", "ratio"
  printf "first frame   %9.2f ms %9.2f ms %7.1fx\n", bf, gf, gf / bf
  printf "process       %9d ms %9d ms %7.1fx\n", bp, gp, gp / bp
  printf "peak RSS      %9.1f MB %9.1f MB %7.1fx\n", br / 1024, gr / 1024, gr / br
}'
