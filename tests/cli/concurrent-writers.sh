#!/usr/bin/env bash
# Two real writers on one file at once: two --set runs of the executable, started back to back on
# the same model (every other round through a second hard link, which is written in place), each
# changing its own element. Every run that exits 0 must find its value in the file afterwards,
# and the file must read back whole. Exits 1 with the failed rounds listed.
#   concurrent-writers.sh EXE WORK [ROUNDS]
set -u
exe=$1
work=$2
rounds=${3:-20}

rm -rf "$work"
mkdir -p "$work"
model="$work/model.xml"
link="$work/other-name.xml"

write_model() {
    rm -f "$model" "$link"
    printf '<?xml version="1.0"?>\r\n<project>\r\n<Mass edit="yes">0.82</Mass>\r\n<GearRatio edit="yes">9.5</GearRatio>\r\n</project>\r\n' >"$model"
}

failures=0
both_written=0
for ((round = 1; round <= rounds; round++)); do
    write_model
    second=$model
    if ((round % 2 == 0)); then
        ln "$model" "$link"
        second=$link
    fi
    mass="1.$round"
    ratio="7.$round"
    "$exe" --set "$model" "Mass=$mass" --force 2>"$work/a.err" &
    a=$!
    "$exe" --set "$second" "GearRatio=$ratio" --force 2>"$work/b.err" &
    b=$!
    wait $a
    rc_a=$?
    wait $b
    rc_b=$?
    values=$("$exe" --get "$model" Mass GearRatio 2>"$work/get.err" | tr -d '\r')
    rc_get=$?
    got_mass=$(sed -n 1p <<<"$values")
    got_ratio=$(sed -n 2p <<<"$values")
    problem=""
    ((rc_get == 0)) || problem="the file no longer reads ($(cat "$work/get.err"))"
    if ((rc_a == 0)) && [[ $got_mass != "$mass" ]]; then
        problem+=" Mass: exit 0 but the file holds $got_mass;"
    fi
    if ((rc_b == 0)) && [[ $got_ratio != "$ratio" ]]; then
        problem+=" GearRatio: exit 0 but the file holds $got_ratio;"
    fi
    # A run that did not exit 0 must have said why.
    for side in a b; do
        rc_var="rc_$side"
        if ((${!rc_var} != 0)) && [[ ! -s "$work/$side.err" ]]; then
            problem+=" writer $side exited ${!rc_var} without a word;"
        fi
    done
    if ls -A "$work" | grep -q '^\.'; then
        problem+=" temporary files left: $(ls -A "$work" | grep '^\.' | tr '\n' ' ');"
    fi
    if [[ -n $problem ]]; then
        echo "round $round:$problem" >&2
        failures=$((failures + 1))
    fi
    ((rc_a == 0 && rc_b == 0)) && both_written=$((both_written + 1))
done
echo "$rounds rounds, $both_written with both writers exiting 0, $failures lost or damaged"
rm -rf "$work"
((failures == 0))
