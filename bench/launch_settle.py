#!/usr/bin/env python3
"""Launch of the whole program to a settled window, with an empty store and with the big
store of folders (5,000 channels x 51 articles in 200 folders, make_big_store.py), in
alternating rounds; prints medians and min-max, and the ratios the folder goals are set in.

    xvfb-run -a -s "-screen 0 1280x900x24" bench/launch_settle.py BUILD_DIR [--rounds 7]
        [--program OTHER_ZORVANE]...   (further builds, run in the same rounds)
        [--offscreen]   (Qt's offscreen platform instead of the X display: no window to
                         check, and no OpenGL composition of the window)

Each launch gets a fresh ZORVANE_HOME and XDG_CONFIG_HOME, and ZORVANE_SITE_BASE points at a
closed loopback port. The program and every process below it (the web engine's) are
sampled from /proc every 20 ms:
  settled   the wall time from the launch to the start of the first second (or more) in
            which the whole process tree used under 3% of one core (the window must be visible on
            the X display then, else the run fails);
  cpu       processor time (user + system) of the tree up to `settled`, split into the
            program's own process and the web engine's processes: on a busy machine it
            varies less than the wall time;
  hwm       the program process's peak RSS (VmHWM) at `settled`; `hwm_exit` the last
            VmHWM read before it exited after a close request (SIGINT, which saves);
  engine    the summed PSS (shared pages split between their sharers) of the web engine's
            processes, read just after `settled`.
Memory goal: (hwm big - hwm empty) / data.xml size; launch goal: settled big / settled empty.
An empty store is a first run: a second after the window shows, the program asks whether to
import channels, and that opens the first page if none is open; so a build that
opens no page at start may settle in the quiet second before that question."""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICK = os.sysconf("SC_CLK_TCK")
SAMPLE_S = 0.02
QUIET_S = 1.0
QUIET_SHARE = 0.03
TIMEOUT_S = 120


def proc_table():
    """{pid: (ppid, cpu ticks)} of every process that can be read."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the name: state ppid ... utime(12) stime(13)
        table[int(name)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    return table


def descendants(table, root):
    below, todo = set(), [root]
    while todo:
        parent = todo.pop()
        for pid, (ppid, _) in table.items():
            if ppid == parent and pid not in below:
                below.add(pid)
                todo.append(pid)
    return below


def vm_hwm(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def pss(pid):
    """Proportional set size in KiB: shared pages split between the processes sharing them."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def window_visible(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return bool(found.stdout.strip())


def launch(program, data_xml, work, offscreen=False):
    home, config = os.path.join(work, "home"), os.path.join(work, "config")
    for folder in (home, config):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    if data_xml:
        shutil.copy(data_xml, os.path.join(home, "data.xml"))
    env = dict(os.environ, ZORVANE_HOME=home, XDG_CONFIG_HOME=config,
               ZORVANE_SITE_BASE="http://127.0.0.1:9")
    if offscreen:
        env["QT_QPA_PLATFORM"] = "offscreen"
    else:
        env.pop("QT_QPA_PLATFORM", None)
    start = time.monotonic()
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # (seconds since the launch, program ticks, engine ticks)
    samples = []
    first, result = 0, None
    while time.monotonic() - start < TIMEOUT_S:
        if child.poll() is not None:
            raise RuntimeError(f"{program} ended during start-up ({child.returncode})")
        table = proc_table()
        engine = descendants(table, child.pid)
        own = table.get(child.pid)
        if own is None:
            time.sleep(SAMPLE_S)
            continue
        samples.append((time.monotonic() - start, own[1], sum(table[p][1] for p in engine)))
        while samples[-1][0] - samples[first][0] >= QUIET_S:
            if quiet(samples[first], samples[-1]):
                result = samples[first]
                break
            first += 1
        if result:
            break
        time.sleep(SAMPLE_S)
    if not result:
        child.kill()
        child.wait()
        raise RuntimeError("the program did not settle")
    at, own_ticks, engine_ticks = result
    visible = offscreen or window_visible(child.pid)
    engine_pss = sum(pss(p) for p in descendants(proc_table(), child.pid))
    hwm = vm_hwm(child.pid)
    child.send_signal(signal.SIGINT)
    hwm_exit = hwm
    while child.poll() is None:
        hwm_exit = max(hwm_exit, vm_hwm(child.pid) or 0)
        time.sleep(SAMPLE_S)
    if not visible:
        raise RuntimeError("no visible window when the program settled")
    return {"settled": at, "cpu_own": own_ticks / TICK, "cpu_engine": engine_ticks / TICK,
            "hwm": hwm, "hwm_exit": hwm_exit, "engine": engine_pss}


def quiet(opening, closing):
    """Whether the tree used under QUIET_SHARE of one core between the two samples."""
    used = (closing[1] + closing[2] - opening[1] - opening[2]) / TICK
    return used < QUIET_SHARE * (closing[0] - opening[0])


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--channels", type=int, default=5000)
    parser.add_argument("--folders", type=int, default=200)
    parser.add_argument("--offscreen", action="store_true")
    args = parser.parse_args()
    if not args.offscreen and not os.environ.get("DISPLAY"):
        sys.exit("needs an X display: run it under xvfb-run")
    programs = [os.path.join(args.build, "bin", "zorvane")] + args.program
    work = tempfile.mkdtemp()
    try:
        subprocess.run([sys.executable, os.path.join(HERE, "make_big_store.py"), work, "--channels",
                        str(args.channels), "--folders", str(args.folders), "--description-words", "43"],
                       check=True)
        big = os.path.join(work, "data.xml")
        size_kib = os.path.getsize(big) / 1024
        runs = {(p, s): [] for p in programs for s in ("empty", "big")}
        for _ in range(args.rounds):
            for program in programs:
                for store, data in (("empty", None), ("big", big)):
                    runs[(program, store)].append(launch(program, data, os.path.join(work, "run"), args.offscreen))
        print(f"data.xml: {size_kib:.0f} KiB ({args.channels} channels, {args.folders} folders), "
              f"{args.rounds} rounds, {'offscreen' if args.offscreen else 'X display'}; median (min-max)")
        for program in programs:
            print(program)
            for store in ("empty", "big"):
                rows = runs[(program, store)]
                for key, unit in (("settled", "s"), ("cpu_own", "s"), ("cpu_engine", "s"),
                                  ("hwm", "KiB"), ("hwm_exit", "KiB"), ("engine", "KiB")):
                    m, lo, hi = summary([r[key] for r in rows])
                    print(f"  {store:5} {key:10} {m:10.2f} ({lo:.2f}-{hi:.2f}) {unit}")
            empty, full = runs[(program, "empty")], runs[(program, "big")]
            ratios = [b["settled"] / e["settled"] for e, b in zip(empty, full)]
            m, lo, hi = summary(ratios)
            print(f"  launch ratio big/empty per round (goal <= 1.5): {m:.2f} ({lo:.2f}-{hi:.2f})")
            growth = [(b["hwm"] - e["hwm"]) / size_kib for e, b in zip(empty, full)]
            m, lo, hi = summary(growth)
            print(f"  peak RSS growth / data.xml size per round (goal <= 1.5): {m:.2f} ({lo:.2f}-{hi:.2f})")
            growth = [(b["hwm_exit"] - e["hwm_exit"]) / size_kib for e, b in zip(empty, full)]
            m, lo, hi = summary(growth)
            print(f"  the same with the close's save: {m:.2f} ({lo:.2f}-{hi:.2f})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
