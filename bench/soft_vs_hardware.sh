#!/usr/bin/env bash
# The software extended arithmetic against the x87 unit: ParseNumber and
# RenderFixed (the text of WriteFixed) timed by number_bench in a build of
# each backend, and one line per routine with the ratio and the target (the
# software backend within 2x). The two builds take turns, three rounds, and
# each side counts its fastest repetition, so that both meet the same load.
set -euo pipefail
hardware_build=${1:-build}
software_build=${2:-build-soft}
source "$(dirname "$0")/cpu.sh"
echo "Software against x87 arithmetic, CPU: $(cpu_name)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Appends "name time" lines: the fastest repetition of each routine.
fastest_times() {
  "$1/bench/number_bench" --benchmark_filter='^(ParseNumberTable|RenderFixedTable)$' \
    --benchmark_min_time=0.1 --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/run.csv" --benchmark_out_format=csv >/dev/null 2>"$out/run.log"
  # name,iterations,real_time,cpu_time,...
  sed -n 's/^"\([A-Za-z]*\)_min",[^,]*,[^,]*,\([^,]*\),.*/\1 \2/p' "$out/run.csv"
}

for round in 1 2 3; do
  fastest_times "$hardware_build" >>"$out/hardware"
  fastest_times "$software_build" >>"$out/software"
done

minimum() { sort -k1,1 -k2,2g "$1" | awk '!seen[$1]++'; }
join <(minimum "$out/hardware") <(minimum "$out/software") |
  while read -r name hardware software; do
    awk -v name="${name%Table}" -v hw="$hardware" -v sw="$software" 'BEGIN {
      ratio = sw / hw
      printf "%s: software %.0f ns, x87 %.0f ns: %.2fx the x87 time (target: within 2x): %s\n",
             name, sw, hw, ratio, ratio <= 2 ? "holds" : "FAILS"
    }'
  done
