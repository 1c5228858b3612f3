#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer with
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# the seed corpus in fuzz/corpus/. Any finding fails the run; its input is kept
# in build/fuzz/findings/ to replay with: build/fuzz/bin/fuzz_TARGET FILE
# Usage: scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]   (default 60, all three)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(requests reg_round_trip command_line)
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in "${targets[@]}"; do
  # The fuzzer adds what it learns to its working corpus; the seeds in the tree stay as they are.
  work=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$work"/
  echo "fuzzing $target for $seconds s"
  if ! build/fuzz/bin/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$work" > "build/fuzz/$target.log" 2>&1; then
    echo "fuzz_$target found a fault: see build/fuzz/$target.log and $findings/" >&2
    tail -n 40 "build/fuzz/$target.log" >&2
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "build/fuzz/$target.log" || true
  rm -rf "$work"
done
exit $status
