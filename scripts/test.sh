#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the full build and all its tests;
#  2. the core libraries and their tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#  3. the loader pool's tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-asan -DZORVANE_CORE_ONLY=ON -DZORVANE_BENCH=OFF -DZORVANE_SANITIZE=address
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 300)

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
scripts/build.sh build-tsan -DZORVANE_CORE_ONLY=ON -DZORVANE_BENCH=OFF -DZORVANE_SANITIZE=thread
(cd build-tsan && ctest --output-on-failure -j "$jobs" --timeout 300 -L tsan)
