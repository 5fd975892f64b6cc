#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UndefinedBehaviorSanitizer, builds the
# browser version (build/web/page) and runs every test, the browser test in headless Chromium too.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --web
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
./scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --silent)
ctest --preset dev -j "$(nproc)"
