#!/usr/bin/env bash
# Start-up comparison, offscreen: "kovan-tavi --screenshot PNG params.xml" (the generated
# 658-row file, the generated 700-entry developer.tex beside a copy of the executable) against
# bench/bare_window (a bare Qt window with an empty 700-row, two-column table that saves a
# screenshot). Runs the two alternately after one warm-up run each and prints the medians.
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
commands = {
    "kovan-tavi": [os.path.join(work, "app", "kovan-tavi"), "--screenshot",
                   os.path.join(work, "kovan-tavi.png"), params],
    "bare window": [bare, os.path.join(work, "bare-window.png")],
}
if other:
    commands["other build"] = [os.path.join(work, "other", "kovan-tavi"), "--screenshot",
                               os.path.join(work, "other.png"), params]

def run_once(name):
    # Every run starts like the first start: no settings file from an earlier run.
    for folder in ("app", "other"):
        ini = os.path.join(work, folder, "appl.ini")
        if os.path.exists(ini):
            os.remove(ini)
    start = time.perf_counter_ns()
    done = subprocess.run(commands[name], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if done.returncode != 0:
        sys.exit(f"{name} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return elapsed

times = {name: [] for name in commands}
for name in commands:
    run_once(name)  # warm-up: file cache, font cache
for _ in range(runs):
    for name in commands:
        times[name].append(run_once(name))

print(f"{runs} runs each, wall time from process start to exit, in ms")
for name, values in times.items():
    values.sort()
    print(f"  {name:12} median {statistics.median(values):7.1f}   "
          f"min {values[0]:7.1f}   max {values[-1]:7.1f}")
ratio = statistics.median(times["kovan-tavi"]) / statistics.median(times["bare window"])
print(f"  ratio kovan-tavi / bare window: {ratio:.2f}")
if other:
    ratio = statistics.median(times["other build"]) / statistics.median(times["kovan-tavi"])
    print(f"  ratio other build / kovan-tavi: {ratio:.2f}")
EOF
