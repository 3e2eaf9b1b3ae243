#!/usr/bin/env bash
# Whole-process ratios on a store of 500 channels x 51 articles and a 5 MB windows-1250 feed,
# each program run side by side with the bare libxml2 baseline (bench/bare_xml.cpp):
#   zorvane-cli resave  against  bare_xml resave (parse + save + fsync)
#   zorvane-cli decode  against  bare_xml parse
# Usage: bench/whole_process_ratios.sh BUILD_DIR [ROUNDS]   (prints medians and peak RSS)
# With ZORVANE_CLI_BEFORE set to another zorvane-cli, that one runs in the same rounds too.
set -euo pipefail
build=$1
rounds=${2:-9}
cli=${ZORVANE_CLI:-$build/bin/zorvane-cli}
bare=$build/bench/bare_xml
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make_big_store.py" "$work"
mkdir -p "$work/home" "$work/bare"

# Runs a command once; appends "seconds peak_kib" to the file named first.
measure() {
    local out=$1; shift
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo "$(echo "$end - $start" | bc) $(cat "$work/rss")" >>"$out"
}

median() { sort -n -k"$2" "$1" | awk -v k="$2" '{v[NR]=$k} END {print v[int((NR+1)/2)]}'; }

for _ in $(seq "$rounds"); do
    cp "$work/data.xml" "$work/bare/data.xml"
    cp "$work/data.xml" "$work/home/data.xml"
    measure "$work/t.bare_resave" "$bare" resave "$work/bare/data.xml"
    ZORVANE_HOME=$work/home measure "$work/t.cli_resave" "$cli" resave
    measure "$work/t.bare_parse" "$bare" parse "$work/feed.xml"
    measure "$work/t.cli_decode" "$cli" decode "$work/feed.xml"
    if [ -n "${ZORVANE_CLI_BEFORE:-}" ]; then
        cp "$work/data.xml" "$work/home/data.xml"
        ZORVANE_HOME=$work/home measure "$work/t.before_resave" "$ZORVANE_CLI_BEFORE" resave
        measure "$work/t.before_decode" "$ZORVANE_CLI_BEFORE" decode "$work/feed.xml"
    fi
done

printf '%-22s %10s %12s\n' "" "median s" "peak RSS KiB"
names="bare_resave cli_resave bare_parse cli_decode"
[ -n "${ZORVANE_CLI_BEFORE:-}" ] && names="$names before_resave before_decode"
for name in $names; do
    printf '%-22s %10s %12s\n' "$name" "$(median "$work/t.$name" 1)" "$(median "$work/t.$name" 2)"
done
ratio() { echo "scale=2; $(median "$work/t.$1" 1) / $(median "$work/t.$2" 1)" | bc; }
echo "data.xml size: $(stat -c %s "$work/data.xml") bytes"
echo "resave ratio (goal <= 1.5): $(ratio cli_resave bare_resave)"
echo "decode ratio (goal <= 1.3): $(ratio cli_decode bare_parse)"
if [ -n "${ZORVANE_CLI_BEFORE:-}" ]; then
    echo "before: resave ratio $(ratio before_resave bare_resave), decode ratio $(ratio before_decode bare_parse)"
fi
