#!/usr/bin/env bash
# Whole-run time of kvadrat.exe under wine against the plain C baseline,
# cross-built the same way (mingw-w64, -O2, static; the Makefile builds it as
# BUILD/baseline.exe), for one run of `printf '1 -3 2\n\n' | program` with
# one wine server up. The two take turns for RUNS rounds, so that both meet
# the same load; the fastest run of each is compared. Prints one line.
#
# Usage: bench/windows_whole_run.sh BUILD          64-bit, under wine64
#        bench/windows_whole_run.sh BUILD --32     32-bit, under wine32 in the
#                                                  emulated machine
# Both run through cmake/wine.sh, in the prefix of the build's tests, whose
# server is started first and ended at the end.
set -euo pipefail
build=${1:-build-windows}
runs=${RUNS:-20}
width=64 prefix=$build/wine-prefix where="under wine"
if [[ ${2:-} == --32 ]]; then
  width=32 prefix=/var/lib/kvadrat/wine-prefix where="under wine32 in the emulated machine"
fi
# wine COMMAND [ARGUMENT...]: cmake/wine.sh's start, stop or run.
wine() { cmake/wine.sh "$1" "$width" "$prefix" "${@:2}"; }
run=(wine run)
source "$(dirname "$0")/cpu.sh"
echo "Whole run $where, CPU: $(cpu_name)"
work=$(mktemp -d)
wine start
trap 'wine stop; rm -rf "$work"' EXIT
# Both programs run from the same folder: in the emulated machine the build's
# folder is the host's, over 9p, and a program read from there starts far
# slower than one in the machine's own /tmp.
cp "$build/baseline.exe" "$build/kvadrat.exe" "$work/"
printf '1 -3 2\n\n' >"$work/input"

# Milliseconds of one run, to a tenth.
milliseconds() {
  local start end
  start=$(date +%s%N)
  "${run[@]}" "$1" <"$work/input" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 100000))
}

"${run[@]}" "$work/baseline.exe" <"$work/input" >/dev/null  # the server and the caches
ours=() theirs=()
for ((round = 0; round < runs; ++round)); do
  ours+=("$(milliseconds "$work/kvadrat.exe")")
  theirs+=("$(milliseconds "$work/baseline.exe")")
done
fastest() { printf '%s\n' "$@" | sort -n | head -1; }
tenths() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }
ours_best=$(fastest "${ours[@]}")
theirs_best=$(fastest "${theirs[@]}")
# Within a tenth of the baseline's time: the run is wine's start-up above all.
verdict=$([ $((ours_best * 10)) -le $((theirs_best * 11)) ] && echo holds || echo FAILS)
echo "Whole run $where, fastest of $runs: kvadrat.exe $(tenths "$ours_best") ms," \
  "C baseline $(tenths "$theirs_best") ms (target: at most 10 % more): $verdict"
