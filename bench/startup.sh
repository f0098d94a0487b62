#!/usr/bin/env bash
# Start-up comparison, offscreen: "kovan-tavi --screenshot PNG params.xml" (the generated
# 658-row file that opens into 699 rows) and the same on params-full.xml (701 rows), with the
# generated 700-entry developer.tex beside a copy of the executable, against bench/bare_window
# (a bare Qt window with an empty 700-row, two-column table that saves a screenshot). Runs them
# alternately after one warm-up run each and prints the medians of the wall time, the CPU time
# (user + system) and the peak resident memory, and their ratios.
#
#   bench/startup.sh [BUILD_DIR [RUNS [OTHER_KOVAN_TAVI]]]     defaults: build-bench, 11
#
# OTHER_KOVAN_TAVI, when given, is another build of the program (an older commit, say), timed
# the same way in the same run, beside its own copy of the generated documentation.
#
# BUILD_DIR is a build configured with -DKT_BENCH=ON (and the UI); the targets kovan-tavi,
# kt_bench_inputs and bare_window must be built. Everything is written below
# BUILD_DIR/bench/startup.
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-11}
other=${3:-}
work="$build/bench/startup"

for exe in "$build/kovan-tavi" "$build/bench/kt_bench_inputs" "$build/bench/bare_window"; do
    if [[ ! -x "$exe" ]]; then
        echo "missing $exe: build with -DKT_BENCH=ON first" >&2
        exit 2
    fi
done

rm -rf "$work"
mkdir -p "$work/app"
"$build/bench/kt_bench_inputs" "$work/data" >/dev/null
# The program reads developer.tex from its own folder: a copy of the executable beside the
# generated documentation leaves the build folder's sample documentation alone.
cp "$build/kovan-tavi" "$work/app/kovan-tavi"
cp "$work/data/developer.tex" "$work/app/developer.tex"
if [[ -n "$other" ]]; then
    mkdir -p "$work/other"
    cp "$other" "$work/other/kovan-tavi"
    cp "$work/data/developer.tex" "$work/other/developer.tex"
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

python3 - "$work" "$build/bench/bare_window" "$runs" "$other" <<'EOF'
import os, statistics, subprocess, sys, time

work, bare, runs, other = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
params = os.path.join(work, "data", "params.xml")
full = os.path.join(work, "data", "params-full.xml")
program = os.path.join(work, "app", "kovan-tavi")
commands = {
    "kovan-tavi": [program, "--screenshot", os.path.join(work, "kovan-tavi.png"), params],
    "kt 701 rows": [program, "--screenshot", os.path.join(work, "kovan-tavi-full.png"), full],
    "bare window": [bare, os.path.join(work, "bare-window.png")],
}
if other:
    program = os.path.join(work, "other", "kovan-tavi")
    commands["other build"] = [program, "--screenshot", os.path.join(work, "other.png"), params]
    commands["other 701"] = [program, "--screenshot", os.path.join(work, "other-full.png"), full]

def run_once(name):
    """Wall time and CPU time (user + system) in ms, peak resident memory in MiB."""
    # Every run starts like the first start: no settings file from an earlier run.
    for folder in ("app", "other"):
        ini = os.path.join(work, folder, "appl.ini")
        if os.path.exists(ini):
            os.remove(ini)
    start = time.perf_counter_ns()
    child = subprocess.Popen(commands[name], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{name} failed ({child.returncode}): {err.decode(errors='replace')}")
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1e3, usage.ru_maxrss / 1024

measures = ("wall", "cpu", "peak")
results = {name: {m: [] for m in measures} for name in commands}
for name in commands:
    run_once(name)  # warm-up: file cache, font cache
for _ in range(runs):
    for name in commands:
        for m, value in zip(measures, run_once(name)):
            results[name][m].append(value)

def median(name, m):
    return statistics.median(results[name][m])

print(f"{runs} runs each, alternately; wall time from process start to exit and CPU time "
      f"(user + system) in ms, peak resident memory in MiB")
for name in commands:
    wall = sorted(results[name]["wall"])
    print(f"  {name:11} wall median {median(name, 'wall'):7.1f} (min {wall[0]:7.1f}, "
          f"max {wall[-1]:7.1f})   CPU median {median(name, 'cpu'):7.1f}   "
          f"peak median {median(name, 'peak'):6.1f}")
pairs = [("kovan-tavi", "bare window"), ("kt 701 rows", "bare window")]
if other:
    pairs += [("other build", "bare window"), ("other 701", "bare window"),
              ("other build", "kovan-tavi"), ("other 701", "kt 701 rows")]
for a, b in pairs:
    print(f"  {a} / {b}: wall {median(a, 'wall') / median(b, 'wall'):.2f}, "
          f"CPU {median(a, 'cpu') / median(b, 'cpu'):.2f}, "
          f"peak memory {median(a, 'peak') - median(b, 'peak'):+.1f} MiB")
EOF
