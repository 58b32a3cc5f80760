#!/usr/bin/env bash
# The software extended arithmetic against the x87 unit: ParseNumber and
# RenderFixed (the text of WriteFixed) timed by number_bench in a build of
# each backend, the median CPU time of several runs, and one line per routine
# with the ratio and the target (the software backend within 2x).
set -euo pipefail
hardware_build=${1:-build}
software_build=${2:-build-soft}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median_times() {
  "$1/bench/number_bench" --benchmark_filter='^(ParseNumberTable|RenderFixedTable)$' \
    --benchmark_min_time=0.3 --benchmark_repetitions=7 \
    --benchmark_out="$out/$2.csv" --benchmark_out_format=csv >/dev/null 2>"$out/$2.log"
  # name,iterations,real_time,cpu_time,...
  sed -n 's/^"\([A-Za-z]*\)_median",[^,]*,[^,]*,\([^,]*\),.*/\1 \2/p' "$out/$2.csv"
}

median_times "$hardware_build" hardware >"$out/hardware"
median_times "$software_build" software >"$out/software"

join "$out/hardware" "$out/software" | while read -r name hardware software; do
  awk -v name="${name%Table}" -v hw="$hardware" -v sw="$software" 'BEGIN {
    ratio = sw / hw
    printf "%s: software %.0f ns, x87 %.0f ns: %.2fx the x87 time (target: within 2x): %s\n",
           name, sw, hw, ratio, ratio <= 2 ? "holds" : "FAILS"
  }'
done
