#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
# Crashes land in fuzz-out/<target>/; the corpus grows in fuzz-out/<target>-corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
all_targets=(fuzz_decode fuzz_load_document fuzz_channel_page fuzz_store_round_trip)
targets=("${@:2}")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
scripts/install-deps.sh clang libclang-rt-14-dev
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVANE_CORE_ONLY=ON -DZORVANE_BENCH=OFF -DZORVANE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

corpus_src="../shared/feeds-corpus"
status=0
for target in "${targets[@]}"; do
  mkdir -p "fuzz-out/$target" "fuzz-out/$target-corpus"
  seeds=("fuzz-out/$target-corpus" tests/data/store)
  if [ "$target" != fuzz_store_round_trip ]; then # the others read feeds too
    seeds+=(tests/data/decode)
    [ -d "$corpus_src" ] && seeds+=("$corpus_src")
  fi
  echo "== $target for ${seconds}s"
  set +e
  ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=262144 -artifact_prefix="fuzz-out/$target/" "${seeds[@]}" \
    > "fuzz-out/$target.log" 2>&1
  rc=$?
  set -e
  grep -E "DONE|ERROR|SUMMARY|Test unit written" "fuzz-out/$target.log" || true
  if [ $rc -ne 0 ]; then
    echo "$target FAILED (exit $rc); see fuzz-out/$target.log"
    status=1
  fi
done
exit $status
