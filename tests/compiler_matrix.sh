#!/usr/bin/env bash
# Builds kvadrat, the failure probe and the end-to-end tests with each compiler
# at each optimisation level, and runs the end-to-end tests of every build
# against the executables of that same build. The arithmetic is inline
# assembly whose order and faults must survive every optimiser; this is where
# that shows. Exits non-zero when a build or a test fails.
set -uo pipefail
cd "$(dirname "$0")/.."

compilers=(g++ clang++)
levels=(O0 O2)
targets=(kvadrat failure_probe end_to_end_tests)

passed=0
failed=0
broken=()
mkdir -p build-matrix

for compiler in "${compilers[@]}"; do
  for level in "${levels[@]}"; do
    build="build-matrix/${compiler%++}-${level}"
    echo "== ${compiler} -${level} in ${build}"
    # A build type of our own adds no flags beyond the level given here.
    if ! cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
           -DCMAKE_BUILD_TYPE=Matrix -DCMAKE_CXX_FLAGS="-${level}" >"$build.log" 2>&1 ||
       ! cmake --build "$build" --target "${targets[@]}" >>"$build.log" 2>&1; then
      cat "$build.log"
      broken+=("${compiler} -${level}: build")
      continue
    fi
    output=$("$build/tests/end_to_end_tests" --gtest_brief=1 2>&1)
    status=$?
    echo "$output"
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' <<<"$output")
    good=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' <<<"$output")
    passed=$((passed + ${good:-0}))
    failed=$((failed + ${ran:-0} - ${good:-0}))
    if ((status != 0)) || [[ -z "$ran" ]]; then broken+=("${compiler} -${level}: tests"); fi
  done
done

for entry in "${broken[@]}"; do echo "failed: $entry"; done
echo "compiler-matrix: ${passed} passed, ${failed} failed"
((${#broken[@]} == 0))
