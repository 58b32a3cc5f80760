#!/usr/bin/env bash
# Whole-run cost of kvadrat against the plain C baseline: instructions
# executed (callgrind, total Ir) and peak resident memory, for one run of
# `printf '1 -3 2\n\n' | kvadrat`. Prints one line per goal.
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/cpu.sh"
echo "Whole run, CPU: $(cpu_name)"
input=$(mktemp)
trap 'rm -rf "$input" "$input".*' EXIT
printf '1 -3 2\n\n' >"$input"

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$input.out" "$1" <"$input" >/dev/null 2>"$input.log"
  sed -n 's/^summary: //p' "$input.out"
}

# Resident pages of the executable depend on how its file sits in the page
# cache (a freshly linked file and one read by other tools can differ), so
# both programs are measured from fresh copies made the same way.
mkdir "$input.bin"
cp "$build/kvadrat" "$input.bin/kvadrat"
cp "$build/bench/baseline" "$input.bin/baseline"

ours=$(instructions "$input.bin/kvadrat")
theirs=$(instructions "$input.bin/baseline")
cp "$build/kvadrat" "$input.bin/kvadrat.fresh"
cp "$build/bench/baseline" "$input.bin/baseline.fresh"
ours_memory=$("$build/bench/peak_memory" "$input" "$input.bin/kvadrat.fresh")
theirs_memory=$("$build/bench/peak_memory" "$input" "$input.bin/baseline.fresh")

verdict() { if [ "$1" -le "$2" ]; then echo holds; else echo FAILS; fi; }
echo "Whole run instructions: kvadrat $ours, C baseline $theirs (target: no more): $(verdict "$ours" "$theirs")"
echo "Whole run peak memory: kvadrat ${ours_memory} KiB, C baseline ${theirs_memory} KiB (target: no more): $(verdict "$ours_memory" "$theirs_memory")"
