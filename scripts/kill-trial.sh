#!/usr/bin/env bash
# Kills the real executable with SIGKILL at random moments while it saves a large model, many
# times, and checks what a kill may leave behind:
#  - a backup under its final name (backup/NAME_HHMMSS.xml) always holds the whole old file;
#  - the model is the old or the new file; when a write in place (a model with a second hard
#    link) was cut short, the copy of the old content is there, and the next run finds it and
#    refuses with its path (exit 1) until it is dealt with;
#  - temporary files that a killed run left are removed by the next save that completes.
# Every fourth round aims its kill at the write in place: 0-90 ms after the copy appears.
# Prints a summary; exits 1 when any round broke one of these promises.
#   kill-trial.sh EXE WORK [ROUNDS] [MAX_DELAY_MS] [LINES]
# LINES sets the size of the model (62000 lines of 130 characters: about 8 MB); the kills fall
# at random moments from 0 to MAX_DELAY_MS after the start.
set -u
exe=$1
work=$2
rounds=${3:-60}
max_delay_ms=${4:-4000}
lines=${5:-62000}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

rm -rf "$work"
mkdir -p "$work"
original="$work/original.xml"
# One multi-line Description (one row however many lines it has, within the
# reader's 65535 lines) beside the values.
{
    printf '<?xml version="1.0"?>\r\n<project>\r\n<Mass edit="yes">0.82</Mass>\r\n'
    printf '<Description edit="no">first line\r\n'
    yes "$(printf '%0130d' 0 | tr 0 x)" | head -n "$lines" | sed 's/$/\r/'
    printf 'last line</Description>\r\n</project>\r\n'
} >"$original"
old_sum=$(sha1sum <"$original" | cut -d' ' -f1)

folder="$work/models"
model="$folder/model.xml"
failures=0
killed=0
finished=0
mixed_found=0
partial_backups=0
for ((round = 1; round <= rounds; round++)); do
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$original" "$model"
    in_place=$((round % 2 == 0))
    ((in_place)) && ln "$model" "$folder/second-link.xml"
    problem=""

    "$exe" --set "$model" "Mass=1.$round" --force >/dev/null 2>&1 &
    pid=$!
    if ((in_place && round % 4 == 0)); then
        # Aimed at the write in place: 0-90 ms after its copy of the old content appears.
        for ((wait = 0; wait < 2000; wait++)); do
            ls -A "$folder" | grep -q '^\.model\.xml\.~' && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.005
        done
        delay=$((RANDOM % 90))
    else
        delay=$((RANDOM % max_delay_ms))
    fi
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then
        killed=$((killed + 1))
    else
        finished=$((finished + 1))
    fi
    wait "$pid" 2>/dev/null

    # Every backup under its final name is the whole old file.
    for copy in "$folder"/backup/model.xml_*.xml; do
        [[ -e $copy ]] || continue
        if [[ $(sha1sum <"$copy" | cut -d' ' -f1) != "$old_sum" ]]; then
            partial_backups=$((partial_backups + 1))
            problem+=" backup $(basename "$copy") is not the whole old file ($(stat -c %s "$copy") bytes);"
        fi
    done

    # The model: the old file, or the old file with the new value, or (in place only) mixed with
    # its copy beside it.
    now_sum=$(sha1sum <"$model" | cut -d' ' -f1)
    new_sum=$(sed "s|<Mass edit=\"yes\">0.82</Mass>|<Mass edit=\"yes\">1.$round</Mass>|" "$original" |
        sha1sum | cut -d' ' -f1)
    copy="$folder/.model.xml.~previous"
    if [[ $now_sum != "$old_sum" && $now_sum != "$new_sum" ]]; then
        if [[ -e $copy ]]; then
            mixed_found=$((mixed_found + 1))
            [[ $(sha1sum <"$copy" | cut -d' ' -f1) == "$old_sum" ]] ||
                problem+=" the copy of the interrupted write is not the old file;"
            # The next run finds it and names it.
            err=$("$exe" --set "$model" "Mass=2.0" --force 2>&1 >/dev/null)
            rc=$?
            if ((rc != 1)) || [[ $err != *".model.xml.~previous"* ]]; then
                problem+=" the next run did not refuse with the copy's path (exit $rc: $err);"
            fi
        else
            problem+=" the model is neither the old nor the new file, and no copy is left;"
        fi
    fi

    # A completed save afterwards removes the temporaries the killed run left (not the copy).
    if [[ ! -e $copy ]]; then
        # A save counts only temporaries from before its own start (less a second for the file
        # clock) as left over: let a temporary of the killed run grow that old first.
        if ls -A "$folder" "$folder/backup" 2>/dev/null | grep -q '\.~'; then
            sleep 1.2
        fi
        "$exe" --set "$model" "Mass=3.$round" --force >/dev/null 2>"$work/next.err" ||
            problem+=" the next save failed: $(cat "$work/next.err");"
        left=$(ls -A "$folder" "$folder/backup" 2>/dev/null | grep -c '\.~')
        ((left == 0)) || problem+=" $left temporary files were not removed by the next save;"
    fi

    if [[ -n $problem ]]; then
        echo "round $round ($([[ $in_place == 1 ]] && echo "in place" || echo renamed), ${delay} ms):$problem" >&2
        failures=$((failures + 1))
    fi
done
echo "$rounds rounds: $killed killed, $finished finished first; $mixed_found interrupted in-place writes found again by their copy; $partial_backups partial backups; $failures rounds with a broken promise"
rm -rf "$work"
((failures == 0))
