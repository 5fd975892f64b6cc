#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping those already present.
# With --fuzz, also what scripts/fuzz.sh needs; with --web, what the browser build and its test
# need (emscripten, stb, the asset converters: WebP, pngquant, Vorbis, the font subsetter; node
# with npm, Chromium); with --sheets, what scripts/contact-sheets.sh needs (ImageMagick's montage,
# faketime, pngquant).
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 libpng-dev
  libgtest-dev libbenchmark-dev
  librsvg2-bin time
  fonts-quicksand fonts-wqy-microhei
)
# scripts/fuzz.sh builds the fuzz targets with libFuzzer, which comes with clang.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--sheets" ]; then
  packages+=(imagemagick faketime pngquant)
fi
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn libstb-dev webp pngquant vorbis-tools fonttools python3 chromium)
  # npm for the browser test's DevTools driver, unless a node with its own npm is installed.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
