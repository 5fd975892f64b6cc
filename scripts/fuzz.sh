#!/usr/bin/env bash
# The documented fuzz run: each fuzz target built with libFuzzer (clang, ASan + UBSan) and run for
# RUNS executions (10^6 by default) from its corpus, seeded. New inputs found go to build/fuzz/work/.
#   scripts/fuzz.sh [RUNS] [TARGET...]      targets: store recording command_line
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --fuzz
runs=${1:-1000000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(store recording command_line)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
declare -A max_len=([store]=65536 [recording]=4096 [command_line]=1024)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TMPDIR=${TMPDIR:-/dev/shm}
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t
  mkdir -p "$work"
  start=$(date +%s)
  build/fuzz/fuzz/fuzz_$t -runs="$runs" -seed=1 -max_len="${max_len[$t]}" -print_final_stats=1 \
    "$work" "tests/fuzz/corpus/$t" 2>"build/fuzz/$t.log" || { tail -40 "build/fuzz/$t.log"; exit 1; }
  echo "fuzz_$t: $(grep -E 'stat::number_of_executed_units' "build/fuzz/$t.log" | awk '{print $2}') executions" \
       "in $(( $(date +%s) - start )) s, $(grep -c -E 'ERROR|runtime error' "build/fuzz/$t.log" || true) reports"
done
