#!/usr/bin/env bash
# Time to the first painted window with a data.xml of 500 channels x 51 articles against an
# empty one (bench_startup, offscreen), and their ratio.
# Usage: bench/startup_ratio.sh BUILD_DIR [MIN_SECONDS]   (goal: ratio <= 2.5)
set -euo pipefail
build=$1
seconds=${2:-3}
QT_QPA_PLATFORM=offscreen "$build/bench/bench_startup" --benchmark_min_time="$seconds" \
    --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = {b["name"].split("/")[1]: b for b in json.load(sys.stdin)["benchmarks"]}
empty, big = runs["0"], runs["500"]
for label, run in (("empty store", empty), ("500 channels", big)):
    print("%-13s first paint %7.1f ms   every row by %7.1f ms" % (label, run["real_time"], run["all_rows_ms"]))
print("ratio (goal <= 2.5): %.2f" % (big["real_time"] / empty["real_time"]))
'
