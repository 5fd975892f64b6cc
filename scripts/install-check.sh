#!/usr/bin/env bash
# Installs a build into a scratch prefix and starts the installed program there: the layout is
# complete and the program finds its assets in the install tree.
#   scripts/install-check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/chainlight share/applications/chainlight.desktop share/icons/hicolor/256x256/apps/chainlight.png \
         share/chainlight/fonts/latin.ttf share/chainlight/fonts/cjk.ttc share/chainlight/art/logo/1.png \
         share/chainlight/art/logo/16.png; do
  [ -e "$prefix/$f" ] || { echo "missing from the install tree: $f" >&2; exit 1; }
done
for d in art data fonts sfx; do
  [ -d "$prefix/share/chainlight/$d" ] || { echo "missing from the install tree: share/chainlight/$d" >&2; exit 1; }
done
[ ! -e "$prefix/share/chainlight/CMakeFiles" ] || { echo "build files installed as assets" >&2; exit 1; }
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/chainlight" --mute --data-dir "$prefix/data" \
  --capture "$prefix/shots" --capture-at 0.2 --quit-after 0.3
[ -s "$prefix/shots/capture-0000.200.png" ] || { echo "the installed program drew nothing" >&2; exit 1; }
[ -e "$prefix/data/progress.db" ] || { echo "the installed program saved no progress" >&2; exit 1; }
echo "install tree complete; the installed program starts"
