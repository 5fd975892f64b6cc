#!/usr/bin/env bash
# The documented fuzz run: each fuzz target built with libFuzzer (clang, ASan + UBSan) and run for
# RUNS executions (10^6 by default) from its corpus, seeded. New inputs found go to build/fuzz/work/.
# FUZZ_JOBS=N shares the RUNS of each target among N processes (seeds 1 … N) on N cores.
#   scripts/fuzz.sh [RUNS] [TARGET...]      targets: store store_recovery recording command_line
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --fuzz
runs=${1:-1000000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(store store_recovery recording command_line)
jobs=${FUZZ_JOBS:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
declare -A max_len=([store]=65536 [store_recovery]=131072 [recording]=4096 [command_line]=1024)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TMPDIR=${TMPDIR:-/dev/shm}
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t
  mkdir -p "$work"
  start=$(date +%s)
  pids=()
  for ((j = 1; j <= jobs; ++j)); do
    build/fuzz/fuzz/fuzz_$t -runs=$(( (runs + jobs - 1) / jobs )) -seed=$j -max_len="${max_len[$t]}" \
      -print_final_stats=1 "$work" "tests/fuzz/corpus/$t" 2>"build/fuzz/$t.$j.log" &
    pids+=($!)
  done
  failed=0
  for ((j = 1; j <= jobs; ++j)); do
    wait "${pids[$((j - 1))]}" || { failed=1; tail -40 "build/fuzz/$t.$j.log"; }
  done
  [ "$failed" = 0 ] || exit 1
  logs=()
  for ((j = 1; j <= jobs; ++j)); do logs+=("build/fuzz/$t.$j.log"); done
  echo "fuzz_$t: $(cat "${logs[@]}" | awk '/stat::number_of_executed_units/ {n += $2} END {print n}') executions" \
       "in $(( $(date +%s) - start )) s ($jobs processes), $(cat "${logs[@]}" | grep -c -E 'ERROR|runtime error' || true) reports"
done
