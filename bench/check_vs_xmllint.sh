#!/usr/bin/env bash
# The model check against xmllint: "kovan-tavi-cli --check FOLDER" (the console program, which
# does not load the Qt libraries; what a CI job or a commit hook runs), "kovan-tavi --check
# FOLDER" (the same check in the window program) and "xmllint --noout FILES" on the same files,
# timed alternately in one run, on two sets:
#   full    200 copies of the generated params-full.xml (701 rows, about 35 KB each), with the
#           generated 700-entry developer.tex beside a copy of the executable;
#   sample  1,000 copies of the sample model (examples/Models/Falke/Falke.xml), with the bundled
#           documentation (examples/documentation) beside another copy.
# Prints, per set, the medians of the CPU time (user + system) and the wall time of each
# command and its ratio to xmllint; the ratio of the medians and the median of the ratios of each
# pair of runs. The goal ratio is that of kovan-tavi-cli.
#
#   bench/check_vs_xmllint.sh [BUILD_DIR [RUNS [OTHER_KOVAN_TAVI]]]     defaults: build-bench, 11
#
# OTHER_KOVAN_TAVI, when given, is another build of the console program (kovan-tavi-cli of an
# older commit, say), timed the same way in the same run, beside its own copies of the
# documentations.
#
# BUILD_DIR is a build configured with -DKT_BENCH=ON (and the UI); the targets kovan-tavi-cli,
# kovan-tavi and kt_bench_inputs must be built. xmllint comes from the Debian package libxml2-utils, which is
# only needed here (it is no dependency of the program). Everything is written below
# BUILD_DIR/bench/check.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-11}
other=${3:-}
work="$build/bench/check"

for exe in "$build/kovan-tavi-cli" "$build/kovan-tavi" "$build/bench/kt_bench_inputs"; do
    if [[ ! -x "$exe" ]]; then
        echo "missing $exe: build with -DKT_BENCH=ON first" >&2
        exit 2
    fi
done
if ! command -v xmllint >/dev/null; then
    echo "xmllint is missing: apt-get install libxml2-utils" >&2
    exit 2
fi

rm -rf "$work"
mkdir -p "$work/full" "$work/sample"
"$build/bench/kt_bench_inputs" "$work/data" >/dev/null
for i in $(seq 1 200); do
    cp "$work/data/params-full.xml" "$work/full/model$i.xml"
done
for i in $(seq 1 1000); do
    cp "$source_dir/examples/Models/Falke/Falke.xml" "$work/sample/model$i.xml"
done

# The program reads its documentation from its own folder: one copy of the executable per
# documentation leaves the build folder's sample documentation alone.
place() {  # place EXECUTABLE FOLDER: the executable with both documentations beside it
    mkdir -p "$2/full" "$2/sample"
    cp "$1" "$2/full/"
    cp "$work/data/developer.tex" "$2/full/developer.tex"
    cp "$1" "$2/sample/"
    cp "$source_dir"/examples/documentation/* "$2/sample/"
}
place "$build/kovan-tavi-cli" "$work/app"
place "$build/kovan-tavi" "$work/app"
if [[ -n "$other" ]]; then
    place "$other" "$work/other"
fi

python3 - "$work" "$runs" "$other" <<'EOF'
import glob, os, statistics, subprocess, sys, time

work, runs, other = sys.argv[1], int(sys.argv[2]), sys.argv[3]
other_name = os.path.basename(other)
sets = ("full", "sample")
commands = {}
for s in sets:
    folder = os.path.join(work, s)
    files = sorted(glob.glob(os.path.join(folder, "*.xml")))
    commands[(s, "kovan-tavi-cli")] = [os.path.join(work, "app", s, "kovan-tavi-cli"), "--check",
                                       folder]
    commands[(s, "kovan-tavi")] = [os.path.join(work, "app", s, "kovan-tavi"), "--check", folder]
    if other:
        commands[(s, "other build")] = [os.path.join(work, "other", s, other_name), "--check",
                                        folder]
    commands[(s, "xmllint")] = ["xmllint", "--noout"] + files

def run_once(key):
    """CPU time (user + system) and wall time in ms."""
    start = time.perf_counter_ns()
    child = subprocess.Popen(commands[key], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    code = os.waitstatus_to_exitcode(status)
    # --check ends with 3 when it found errors, which the generated files have on purpose.
    if code not in (0, 3) or (key[1] == "xmllint" and code != 0):
        sys.exit(f"{key} failed ({code}): {err.decode(errors='replace')[:2000]}")
    return (usage.ru_utime + usage.ru_stime) * 1e3, wall

cpu = {key: [] for key in commands}
wall = {key: [] for key in commands}
for key in commands:
    run_once(key)  # warm-up: file cache
for _ in range(runs):
    for key in commands:
        c, w = run_once(key)
        cpu[key].append(c)
        wall[key].append(w)

print(f"{runs} runs of each command, alternately; CPU time (user + system) and wall time in ms, "
      f"medians")
for s in sets:
    names = [name for (t, name) in commands if t == s]
    for name in names:
        key = (s, name)
        print(f"  {s:6} {name:14} CPU {statistics.median(cpu[key]):8.1f} "
              f"(min {min(cpu[key]):8.1f})   wall {statistics.median(wall[key]):8.1f}")
    base = (s, "xmllint")
    for name in names:
        if name == "xmllint":
            continue
        key = (s, name)
        ratio = statistics.median(cpu[key]) / statistics.median(cpu[base])
        paired = statistics.median(a / b for a, b in zip(cpu[key], cpu[base]))
        print(f"  {s:6} {name} / xmllint: CPU {ratio:.2f} (median of the paired ratios "
              f"{paired:.2f}), wall "
              f"{statistics.median(wall[key]) / statistics.median(wall[base]):.2f}")
EOF
