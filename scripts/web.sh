#!/usr/bin/env bash
# Installs what is missing, builds the browser version into build/web/page and serves it on
# 127.0.0.1 (PORT, default 8080) as a static host would (gzipped), printing the address. The
# folder is the whole page: copy it to any static host. With --build-only it builds and stops.
# A port that is taken is said in one line, with exit status 2, before anything is built.
#   scripts/web.sh [--build-only] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
[ "${1:-}" = "--build-only" ] && { build_only=1; shift; }
port=${1:-8080}
[ "$build_only" -eq 1 ] || ! command -v python3 >/dev/null || python3 web/serve.py --check "$port"
./scripts/deps.sh --web
jobs=${JOBS:-$(nproc)}
# The page's assets are made from a desktop build's (the synthesised sounds come from tools/sfx,
# a program of the desktop build): the dev build's when it exists, else a release build's.
native=build/dev
[ -d build/dev/assets/sfx ] || { native=build/release; cmake --preset release >/dev/null; cmake --build --preset release -j "$jobs" --target assets; }
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DCHAINLIGHT_WEB_ASSETS="$PWD/$native/assets" >/dev/null
cmake --build --preset web -j "$jobs"
echo "the page is in build/web/page"
[ "$build_only" -eq 1 ] && exit 0
exec python3 web/serve.py build/web/page "$port"
