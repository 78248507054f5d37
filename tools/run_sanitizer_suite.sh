#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, -DSANITIZE=ON; the object pool is poisoned in that build) and runs the whole
# CTest suite there. Any report fails its test: undefined behaviour halts, and leaks are
# checked at exit against tools/lsan.supp (system libraries only, each with its reason).
# The benchmark programs are built too: each runs once as a test, its timed steps interleaved,
# so the steps a long session mixes are checked for memory faults together
# (-L benchmark runs only those, -LE benchmark leaves them out).
#
#     tools/run_sanitizer_suite.sh [CTEST_ARGS...]      e.g. -R StairExpression
# BUILD_JOBS (default 2) and TEST_JOBS (default 3) set the parallelism.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-asan"

cmake -S "$here" -B "$build" -G Ninja -DSANITIZE=ON -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-2}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build"
ctest -j"${TEST_JOBS:-3}" --output-on-failure "$@"
