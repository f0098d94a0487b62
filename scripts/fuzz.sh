#!/usr/bin/env bash
# Builds the libFuzzer target over the core (clang, ASan + UBSan) and runs it for SECONDS
# (default 600) on a work corpus under build-fuzz/, seeded from the test data, the sample
# models and the sample documentation. Inputs that fail are written to build-fuzz/artifacts/;
# keep each one in tests/data/fuzz/ once it is fixed, so the core tests replay it.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build=build-fuzz

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKT_BUILD_UI=OFF -DKT_BUILD_TESTS=OFF -DKT_FUZZ=ON
fi
cmake --build "$build" --target core_pipeline_fuzzer -j1

# Seeds: every sample file alone (it then serves as documentation and as parameter file), and
# each documentation with each parameter file and a small edit (see CorePipelineCheck.h).
seeds="$build/seeds"
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
mapfile -t docs < <(find examples/documentation -type f | sort)
mapfile -t params < <(find tests/data examples/Models -type f -name '*.xml' | sort)
n=0
for f in "${docs[@]}" $(find tests/data examples/Models -type f | sort); do
    n=$((n + 1))
    cp "$f" "$seeds/file$n"
done
for d in "${docs[@]}"; do
    flags='\x00'
    [[ "$d" == *.txt ]] && flags='\x01'
    for p in "${params[@]}"; do
        n=$((n + 1))
        { cat "$d"; printf '\0\0'; cat "$p"; printf '\0\0'; printf "$flags"'\x05\x00\x02'
          printf '1,2,3|7|rotor|4'; } > "$seeds/pair$n"
    done
done

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:quarantine_size_mb=64:malloc_context_size=10"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
log="$build/fuzz-runs.log"
status=0
"$build/fuzz/core_pipeline_fuzzer" "$corpus" "$seeds" \
    -dict=fuzz/core.dict -max_total_time="$seconds" -max_len=16384 -timeout=30 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 2>&1 | tee "$build/last-run.txt" ||
    status=$?
execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/last-run.txt" | tail -1)
echo "$(date -u +%FT%TZ) seconds=$seconds executions=${execs:-?} status=$status" >> "$log"
echo "Fuzzing: ${execs:-?} executions in up to ${seconds}s (exit status $status); log in $log"
exit "$status"
