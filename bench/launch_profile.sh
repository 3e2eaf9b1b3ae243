#!/usr/bin/env bash
# Where the processor time of one launch with the big store of folders goes (5,000 channels x
# 51 articles in 200 folders, make_big_store.py): the program runs under `perf record` on the
# X display of xvfb-run for the given seconds (long enough to settle) and is then killed, so
# that the close's save stays out. Prints, per second since the launch, the samples of each
# thread (the program's main thread, its other threads in the order they first ran, Mesa's
# llvmpipe threads that composite the window in software, and the web engine's processes
# summed; "other" is the program's threads of small share, such as the download pool), then
# the hottest functions of the program's threads.
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" bench/launch_profile.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$1
seconds=${2:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make_big_store.py" "$work" --channels 5000 --folders 200 --description-words 43
mkdir -p "$work/home" "$work/config"
mv "$work/data.xml" "$work/home/data.xml"

ZORVANE_HOME=$work/home XDG_CONFIG_HOME=$work/config ZORVANE_SITE_BASE=http://127.0.0.1:9 \
    perf record -q -F 500 -o "$work/perf.data" -- "$build/bin/zorvane" >/dev/null 2>&1 &
recorder=$!
sleep "$seconds"
program=$(pgrep -P "$recorder" -x zorvane)
kill -KILL "$program"
wait "$recorder" || true

perf script -i "$work/perf.data" -F pid,tid,comm,time 2>/dev/null | python3 -c '
import collections, sys
program = int(sys.argv[1])
rows = []
for line in sys.stdin:
    # "comm pid/tid time:" with a comm that may hold spaces
    comm_pid = line.rsplit(":", 1)[0].split()
    pid, tid = map(int, comm_pid[-2].split("/"))
    time_ = float(comm_pid[-1])
    comm = " ".join(comm_pid[:-2])
    rows.append((pid, tid, comm, time_))
start = min(r[3] for r in rows)
# Threads of the program that took at least 2% of the samples get columns of their own (in
# the order they first ran: the data.xml reader comes first); the others are summed.
per_thread = collections.Counter(tid for pid, tid, comm, t in rows if pid == program and tid != program
                                 and not comm.startswith("llvmpipe"))
big = sorted((tid for tid, n in per_thread.items() if n >= 0.02 * len(rows)),
             key=lambda tid: min(t for _, x, _, t in rows if x == tid))
def label(pid, tid, comm):
    if pid != program:
        return "web engine"
    if tid == program:
        return "main"
    if comm.startswith("llvmpipe"):
        return "llvmpipe"
    return "thread %d" % (big.index(tid) + 1) if tid in big else "other"
seconds = collections.defaultdict(collections.Counter)
for pid, tid, comm, t in rows:
    seconds[int(t - start)][label(pid, tid, comm)] += 1
columns = ["main", "llvmpipe"] + ["thread %d" % (i + 1) for i in range(len(big))] + ["other", "web engine"]
print("samples at 500 Hz per thread and second since the launch")
print("%4s " % "s" + "".join("%11s" % c for c in columns))
for s in sorted(seconds):
    print("%4d " % s + "".join("%11d" % seconds[s][c] for c in columns))
total = collections.Counter()
for counter in seconds.values():
    total.update(counter)
print("all  " + "".join("%11d" % total[c] for c in columns))
' "$(perf script -i "$work/perf.data" -F pid,comm 2>/dev/null | awk '$1 == "zorvane" {print $2; exit}')"

echo
echo "hottest functions of the program's process (its threads, llvmpipe's included)"
perf report -i "$work/perf.data" --no-children --comm zorvane,llvmpipe-0,llvmpipe-1 --sort comm,dso,sym \
    --stdio 2>/dev/null | grep -v '^#' | grep -v '^$' | head -25
