#!/usr/bin/env bash
# Peak RSS of the running program (offscreen) with an empty store and with 500 channels x 51
# articles, each run for a few seconds past start-up and then closed (the close saves; its
# own peak is not included).
# Usage: bench/program_peak_rss.sh BUILD_DIR [SECONDS]   (goal: big <= empty + 3 x file size)
set -euo pipefail
build=$1
seconds=${2:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make_big_store.py" "$work"
mkdir -p "$work/empty" "$work/big" "$work/config"
cp "$work/data.xml" "$work/big/data.xml"

# VmHWM of the program after it has run for the given seconds, before it is closed.
peak() {
    ZORVANE_HOME=$1 XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen \
        ZORVANE_SITE_BASE=http://127.0.0.1:9 "$build/bin/zorvane" >/dev/null 2>&1 &
    local pid=$!
    sleep "$seconds"
    awk '/VmHWM/ {print $2}' "/proc/$pid/status"
    kill -INT "$pid"
    wait "$pid" || true
}

empty=$(peak "$work/empty")
big=$(peak "$work/big")
size_kib=$(( $(stat -c %s "$work/data.xml") / 1024 ))
echo "empty store peak RSS: $empty KiB"
echo "big store peak RSS:   $big KiB (data.xml $size_kib KiB)"
echo "growth: $(( big - empty )) KiB = $(echo "scale=2; ($big - $empty) / $size_kib" | bc) x the file (goal <= 3)"
