#!/usr/bin/env bash
# Loading and saving the big store of folders, as whole processes: data.xml of 5,000
# channels x 51 articles in 200 folders (about 118 MB, bench/make_big_store.py), and the
# same channels without folders beside it.
#   zorvane-cli folders   load, and one line per channel out (to /dev/null)
#   zorvane-cli resave    load and save (with fsync), as a start and a close would
#   bare_xml resave       the bare libxml2 baseline of a resave (bench/bare_xml.cpp)
# Usage: bench/folders_store.sh BUILD_DIR [ROUNDS]   (prints medians of time, peak RSS, CPU time)
set -euo pipefail
build=$1
rounds=${2:-5}
cli=${ZORVANE_CLI:-$build/bin/zorvane-cli}
bare=$build/bench/bare_xml
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/folders" "$work/flat" "$work/home" "$work/bare"
make=$(dirname "$0")/make_big_store.py
python3 "$make" "$work/folders" --channels 5000 --folders 200 --description-words 43
python3 "$make" "$work/flat" --channels 5000 --description-words 43

# The file written back by a resave is the file read.
cp "$work/folders/data.xml" "$work/home/data.xml"
ZORVANE_HOME=$work/home "$cli" resave
cmp -s "$work/folders/data.xml" "$work/home/data.xml" || { echo "resave changed the file" >&2; exit 1; }
[ "$(ZORVANE_HOME=$work/home "$cli" folders | cut -f1 | sort -u | wc -l)" = 200 ] ||
    { echo "the channels are not in 200 folders" >&2; exit 1; }

# Runs a command once; appends "seconds peak_kib cpu_seconds" to the file named first (the
# processor time, user and system, tells more than the wall clock on a busy machine).
measure() {
    local out=$1; shift
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%M %U %S" -o "$work/rss" "$@" >/dev/null
    local end=$EPOCHREALTIME
    read -r rss user system <"$work/rss"
    echo "$(echo "$end - $start" | bc) $rss $(echo "$user + $system" | bc)" >>"$out"
}

median() { sort -n -k"$2" "$1" | awk -v k="$2" '{v[NR]=$k} END {print v[int((NR+1)/2)]}'; }

for _ in $(seq "$rounds"); do
    for shape in folders flat; do
        cp "$work/$shape/data.xml" "$work/home/data.xml"
        ZORVANE_HOME=$work/home measure "$work/t.${shape}_load" "$cli" folders
        ZORVANE_HOME=$work/home measure "$work/t.${shape}_resave" "$cli" resave
    done
    if [ -x "$bare" ]; then
        cp "$work/folders/data.xml" "$work/bare/data.xml"
        measure "$work/t.bare_resave" "$bare" resave "$work/bare/data.xml"
    fi
done

printf '%-22s %10s %12s %10s\n' "" "median s" "peak RSS KiB" "cpu s"
names="folders_load folders_resave flat_load flat_resave"
[ -x "$bare" ] && names="$names bare_resave"
for name in $names; do
    printf '%-22s %10s %12s %10s\n' "$name" "$(median "$work/t.$name" 1)" "$(median "$work/t.$name" 2)" \
        "$(median "$work/t.$name" 3)"
done
echo "data.xml with folders: $(stat -c %s "$work/folders/data.xml") bytes, without: $(stat -c %s "$work/flat/data.xml") bytes"
