#!/usr/bin/env bash
# The check of the rooms' includes (cmake/CheckRoomIncludes.cmake) on a small
# tree of two rooms, low and high (high may use low): the includes it must let
# through pass, and each kind of include it must refuse is refused by name.
#
# Usage: room_includes_check.sh CHECK_SCRIPT
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/high" "$tree/platform/posix" "$tree/platform/windows"
: >"$tree/low/low.h"
: >"$tree/platform/shared.h"
: >"$tree/platform/posix/own.h"
: >"$tree/platform/windows/own.h"
rules="platform: low: high:low"

status=0
run_check() { cmake -DROOT="$tree" "-DRULES=$rules" -P "$check" 2>&1; }

# Allowed: the room's own headers and those below it, named from the root; a
# system folder's own header; standard and system headers in either form.
cat >"$tree/high/high.cpp" <<'CPP'
#include "high/high.h"
#include "low/low.h"
#include <vector>
#include <sys/stat.h>
CPP
: >"$tree/high/high.h"
cat >"$tree/platform/posix/own.cpp" <<'CPP'
#include "platform/shared.h"
#include "platform/posix/own.h"
CPP
if ! output=$(run_check); then
  printf 'FAIL: allowed includes refused:\n%s\n' "$output" >&2
  status=1
fi

# Refused, each for its own reason.
cat >"$tree/low/bad.cpp" <<'CPP'
#include "high/high.h"
#include <high/high.h>
#include "../high/high.h"
#include "low.h"
#include "low/./low.h"
#include "low/missing.h"
CPP
cat >"$tree/platform/posix/bad.cpp" <<'CPP'
#include "platform/windows/own.h"
CPP
if output=$(run_check); then
  echo "FAIL: refused includes let through" >&2
  status=1
fi
output=$(tr '\n' ' ' <<<"$output" | tr -s ' ')
for expected in \
    'src/low/bad.cpp: #include "high/high.h" is against the arrows: low may include only low' \
    'src/low/bad.cpp: #include "../high/high.h" is not named from the root' \
    'src/low/bad.cpp: #include "low.h" is not named from the root' \
    'src/low/bad.cpp: #include "low/./low.h" is not named from the root' \
    'src/low/bad.cpp: #include "low/missing.h" names no file of the program' \
    "src/platform/posix/bad.cpp: #include \"platform/windows/own.h\" belongs to another operating system's folder"; do
  if [[ $output != *"$expected"* ]]; then
    printf 'FAIL: not refused: %s\n' "$expected" >&2
    status=1
  fi
done
count=$(grep -o 'high/high.h" is against the arrows' <<<"$output" | wc -l)
if ((count != 2)); then
  echo "FAIL: the include in angle brackets was not refused as well" >&2
  status=1
fi
exit $status
