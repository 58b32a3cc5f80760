#!/usr/bin/env bash
# Long input against the speed of reading it: a whole run of kvadrat over
# 512 MiB of blanks before `1 -3 2\n\n`, and over a 512 MiB pause line after
# `1 -3 2\n`, each from a file and through `cat |`, against `wc -l` on the
# same bytes the same way. The two programs take turns (which goes first
# alternates) for ROUNDS rounds, and each side's fastest run counts, so that
# both meet the same load on a busy machine. Prints the CPU, then one line per
# case: both times, the ratio, the target and whether it holds. A run of
# kvadrat that does not give the answer fails its case.
set -euo pipefail
export LC_ALL=C
build=${1:-build}
rounds=${ROUNDS:-7}
size=$((512 * 1024 * 1024))
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

source "$(dirname "$0")/cpu.sh"
echo "Long input, CPU: $(cpu_name)"

# The inputs, made once for all rounds.
repeated() { head -c "$size" /dev/zero | tr '\0' "$1"; }
{ repeated ' '; printf '1 -3 2\n\n'; } >"$folder/blanks"
{ printf '1 -3 2\n'; repeated 'x'; printf '\n'; } >"$folder/line"
printf 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n' >"$folder/answer"

# One run of a command on a file, from the file or through cat; prints the
# wall-clock seconds it took. Standard output goes to $folder/out.
timed_run() {
  local way=$1 file=$2
  shift 2
  local start=$EPOCHREALTIME
  if [ "$way" = pipe ]; then
    cat "$file" | "$@" >"$folder/out"
  else
    "$@" <"$file" >"$folder/out"
  fi
  local end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f\n", end - start }'
}

smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# kvadrat against wc -l on one input one way; prints the case's line.
compare() {
  local what=$1 way=$2 file=$3
  local ours="" theirs="" answered=yes
  cat "$file" >/dev/null  # into the page cache before either side runs
  for ((round = 0; round < rounds; ++round)); do
    for side in $((round % 2)) $((1 - round % 2)); do
      if [ "$side" = 0 ]; then
        ours=$(smaller "$ours" "$(timed_run "$way" "$file" "$build/kvadrat")")
        cmp -s "$folder/out" "$folder/answer" || answered=no
      else
        theirs=$(smaller "$theirs" "$(timed_run "$way" "$file" wc -l)")
      fi
    done
  done
  awk -v what="$what" -v ours="$ours" -v theirs="$theirs" -v answered="$answered" 'BEGIN {
    ratio = ours / theirs
    verdict = (ratio <= 1.0 && answered == "yes") ? "holds" : "FAILS"
    if (answered != "yes") verdict = verdict " (wrong answer)"
    printf "%s: kvadrat %.0f ms, wc -l %.0f ms, %.2f times its time (target: at most 1.0): %s\n",
           what, ours * 1000, theirs * 1000, ratio, verdict
  }'
}

compare "Long input, 512 MiB of blanks before the numbers, from a file" file "$folder/blanks"
compare "Long input, 512 MiB of blanks before the numbers, through cat" pipe "$folder/blanks"
compare "Long input, 512 MiB pause line, from a file" file "$folder/line"
compare "Long input, 512 MiB pause line, through cat" pipe "$folder/line"
