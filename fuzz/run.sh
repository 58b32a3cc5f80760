#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on its corpus, fuzz/corpus/<target>/,
# which keeps the inputs the run adds. An input that fails a check, crashes,
# leaks or runs longer than 10 s is written there as crash-*, leak-* or
# timeout-*, and the script fails.
# Usage: fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
#
# Signals: the targets install the program's own SIGFPE handler at their first
# input, over libFuzzer's, since an x87 fault is an expected outcome that the
# program turns into a failure object; SIGSEGV, SIGBUS and SIGILL stay with the
# sanitizer, which reports them with a stack (fuzz/fuzz_support.h).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}

# Each line of the build's list: a target and the longest input it is given.
# The targets run at once, each for its time: a run is bounded by the clock,
# not by the work, so running them side by side shortens it.
fuzz_target() {
  local target=$1 max_len=$2
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="fuzz/corpus/$target/" "fuzz/corpus/$target" \
    >"$build/fuzz/$target.log" 2>&1 </dev/null
}

targets=()
jobs=()
while read -r target max_len; do
  fuzz_target "$target" "$max_len" &
  targets+=("$target")
  jobs+=($!)
done <"$build/fuzz/targets.txt"

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/fuzz/$target.log
  if ! wait "${jobs[$i]}"; then
    failed=1
    tail -n 30 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target ran ${runs:-no} inputs in ${seconds} s; corpus $(ls "fuzz/corpus/$target" | wc -l) files"
done
exit $failed
