#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the full build and all its tests, among them the program as users install it
#     (installed into a temporary prefix and checked there, its Debian package checked
#     by lintian);
#  2. the core libraries and their tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#  3. the loader pool's tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# Runs ctest in a build folder and keeps its "N% tests passed, F tests failed out of T" line.
run_tests() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") | tee >(grep -E "tests passed, [0-9]+ tests failed out of" >> "$summary")
}

# Tests need no optimisation; an unoptimised build compiles much faster.
# The same build also installs itself into a temporary prefix and builds the Debian package
# (stripped), checked with desktop-file-validate, appstreamcli and lintian (label package).
# Line tables but no variables' debug information (-g1): a sixth less compile time, and
# failures still show where they happened.
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZORVANE_PACKAGE_CHECKS=ON
run_tests build-test

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Unoptimised as well: instrumented code takes well under half the compile time at -O0 that it
# takes at -O2, far more than the tests lose by running slower, and reports keep exact lines.
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZORVANE_CORE_ONLY=ON -DZORVANE_BENCH=OFF -DZORVANE_SANITIZE=address
run_tests build-asan

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
scripts/build.sh build-tsan -DZORVANE_CORE_ONLY=ON -DZORVANE_BENCH=OFF -DZORVANE_SANITIZE=thread \
  -- --target test_net
run_tests build-tsan -L tsan

sleep 1 # let the summary writer finish
awk '{ total += $NF; failed += $(NF-4) } END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$summary"
