#!/usr/bin/env bash
# Every screen and panel as the program draws it, at three window sizes: replays the recordings in
# docs/replays/ with the release build (on SDL's offscreen driver, each from a fresh data folder
# holding the progress it starts from, at the local time it says), captures the moments it names
# and puts them together into docs/contact-540x960.png, docs/contact-1080x1920.png and
# docs/contact-1280x720.png.
#   scripts/contact-sheets.sh              the sheets from the recordings as they are
#   scripts/contact-sheets.sh --sessions   first play the sessions again (look_sessions) and
#                                          write new recordings, for a changed flow of screens
# With CHAINLIGHT_CAPTURES set to a folder, the captures are kept there at full size (SIZE/NAME.png).
# A recording's comments say what it needs: "# store TYPE VALUE KEY" the progress, "# clock" the
# local time the program starts at (through faketime), "# args" more of the program's options,
# "# capture SECONDS NAME" the moments to capture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/deps.sh --sheets
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake --preset release >/dev/null
targets=(chainlight assets)
[ "${1:-}" = "--sessions" ] && targets+=(look_sessions)
cmake --build --preset release -j"$jobs" --target "${targets[@]}" >/dev/null
program="$root/build/release/bin/chainlight"
replays="$root/docs/replays"
if [ "${1:-}" = "--sessions" ]; then
  "$root/build/release/tests/look_sessions" "$replays"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The progress a recording starts from, as SQL for the store's table.
seed_sql() {
  echo "BEGIN;"
  sed -n 's/^# store \(int\|text\) \([^ ]*\) \(.*\)$/\1\t\2\t\3/p' "$1" |
    while IFS=$'\t' read -r type value key; do
      key=${key//\'/\'\'}
      if [ "$type" = int ]; then
        echo "INSERT OR REPLACE INTO kv(key, type, value) VALUES('$key', 'int', $value);"
      else
        echo "INSERT OR REPLACE INTO kv(key, type, value) VALUES('$key', 'text', '${value//\'/\'\'}');"
      fi
    done
  echo "COMMIT;"
}

# Replays one recording at one size into $work/SIZE/NAME.png.
replay() {
  local file=$1 size=$2
  local name clock times args data shots
  name=$(basename "$file" .txt)
  clock=$(sed -n 's/^# clock \(.*\)$/\1/p' "$file")
  args=$(sed -n 's/^# args \(.*\)$/\1/p' "$file")
  times=$(sed -n 's/^# capture \([0-9.]*\) .*$/\1/p' "$file" | paste -sd, -)
  data="$work/data-$name-$size"
  shots="$work/shots-$name-$size"
  mkdir -p "$data" "$shots" "$work/$size"
  # A first short run makes the store's file; the recording's progress goes into it.
  faketime "$clock" "$program" --data-dir "$data" --mute --size 180x320 --quit-after 0.05 >/dev/null 2>&1
  seed_sql "$file" | sqlite3 "$data/progress.db"
  # shellcheck disable=SC2086
  faketime "$clock" "$program" --data-dir "$data" --mute --size "$size" $args \
    --replay "$file" --capture "$shots" --capture-at "$times" >"$work/$name-$size.log" 2>&1 ||
    { echo "the replay of $name at $size failed:"; tail -5 "$work/$name-$size.log"; return 1; }
  local at shot png
  while read -r at shot; do
    png=$(printf '%s/capture-%08.3f.png' "$shots" "$at")
    [ -f "$png" ] || { echo "no capture of $shot at ${at}s ($name, $size)"; return 1; }
    mv "$png" "$work/$size/$shot.png"
  done < <(sed -n 's/^# capture \([0-9.]*\) \(.*\)$/\1 \2/p' "$file")
}

# The order of the sheet: the map and its panels, the boards and theirs, the home, the book, the
# gallery, the advert, the end.
order=(map map-hard settings start-panel board board-hard board-hard-hazards pause win lose tip home-awake home-asleep
       book book-page gallery gallery-30000 advert closing-panel)

for size in 540x960 1080x1920 1280x720; do
  pids=()
  for file in "$replays"/*.txt; do replay "$file" "$size" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid"; done
  pictures=()
  for shot in "${order[@]}"; do
    [ -f "$work/$size/$shot.png" ] || { echo "missing: $shot at $size"; exit 1; }
    pictures+=("$work/$size/$shot.png")
  done
  # The game's resolution keeper turns a landscape window portrait (on the offscreen display,
  # 1280 x 720 becomes 432 x 768): every capture is a portrait one.
  case $size in
    1080x1920) tile=7x; thumb=360x640 ;;
    *) tile=7x; thumb=270x480 ;;
  esac
  montage -label '%t' -font "$root/build/release/assets/fonts/latin.ttf" -pointsize 18 -fill '#fff7e6' \
    -background '#0b0f24' \
    -geometry "$thumb+8+8" -tile "$tile" "${pictures[@]}" "$work/contact-$size.png"
  # Fewer colours, as the eye sees no difference: a tenth of the bytes.
  pngquant --quality 60-98 --speed 1 --force --output "$root/docs/contact-$size.png" "$work/contact-$size.png"
  echo "docs/contact-$size.png"
  if [ -n "${CHAINLIGHT_CAPTURES:-}" ]; then
    mkdir -p "$CHAINLIGHT_CAPTURES/$size"
    cp "${pictures[@]}" "$CHAINLIGHT_CAPTURES/$size/"
  fi
done
