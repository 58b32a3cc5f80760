#!/usr/bin/env bash
# Builds kvadrat, the failure probe and the end-to-end tests with each compiler
# at each optimisation level, and runs the end-to-end tests of every build
# against the executables of that same build. The arithmetic is inline
# assembly whose order and faults must survive every optimiser; this is where
# that shows. Exits non-zero when a build or a test fails.
set -uo pipefail
cd "$(dirname "$0")/.."

# The presets matrix-<compiler>-<level> of CMakePresets.json, each in
# build-matrix/<compiler>-<level>; their build presets build kvadrat,
# failure_probe and end_to_end_tests.
compilers=(gcc clang)
levels=(O0 O2)

passed=0
failed=0
skipped=0
broken=()
built=()
mkdir -p build-matrix

# Every build first, each on all the processors; then the end-to-end tests of
# all builds at once, since a run spends most of its time waiting for the
# programs it starts.
for compiler in "${compilers[@]}"; do
  for level in "${levels[@]}"; do
    preset="matrix-${compiler}-${level}"
    build="build-matrix/${compiler}-${level}"
    echo "== ${compiler} -${level}: preset ${preset} in ${build}"
    if ! cmake --preset "$preset" >"$build.log" 2>&1 ||
       ! cmake --build --preset "$preset" >>"$build.log" 2>&1; then
      cat "$build.log"
      broken+=("${compiler} -${level}: build")
      continue
    fi
    built+=("${compiler}-${level}")
  done
done

runs=()
for name in "${built[@]}"; do
  "build-matrix/$name/tests/end_to_end_tests" --gtest_brief=1 >"build-matrix/$name.tests.log" 2>&1 &
  runs+=($!)
done

for i in "${!built[@]}"; do
  name=${built[$i]}
  wait "${runs[$i]}"
  status=$?
  echo "== ${name/-/ -}: end-to-end tests"
  output=$(<"build-matrix/$name.tests.log")
  echo "$output"
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' <<<"$output")
  good=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' <<<"$output")
  skips=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?\..*/\1/p' <<<"$output")
  passed=$((passed + ${good:-0}))
  skipped=$((skipped + ${skips:-0}))
  failed=$((failed + ${ran:-0} - ${good:-0} - ${skips:-0}))
  if ((status != 0)) || [[ -z "$ran" ]]; then broken+=("${name/-/ -}: tests"); fi
done

for entry in "${broken[@]}"; do echo "failed: $entry"; done
echo "compiler-matrix: ${passed} passed, ${failed} failed, ${skipped} skipped"
((${#broken[@]} == 0))
