#!/usr/bin/env bash
# Runs work in stages. Sourced by a script that stands in the top folder, it gives
# `stage "name" command…`: the command runs with its output going to the log (build/test.log
# unless STAGE_LOG names another), and one line is printed: the name, how long the stage took and
# its result. A stage that fails prints its output in full and ends the script. Inside a stage,
# `note TEXT` (or, from a script, writing to the file $STAGE_NOTE) adds a few words to the
# result, and $stage_work is a scratch folder of its own. `stages_passed` closes the run with
# the total time. Run as a command, `stage.sh "name" command…` runs that one stage.

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    cd "$(dirname "$0")/.."
fi

stage_log=${STAGE_LOG:-build/test.log}
mkdir -p "$(dirname "$stage_log")"
: >"$stage_log"
stage_count=0
stage_started=$SECONDS
stage_work=""
trap 'rm -rf "$stage_work"' EXIT

# How many compile or test at once: the number of cores, at most 8, unless JOBS says.
JOBS=${JOBS:-$(nproc)}
[ "$JOBS" -le 8 ] || JOBS=8
export JOBS

# Minutes and seconds.
stage_duration() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

note() {
    printf '%s' "$*" >"$STAGE_NOTE"
}

stage() {
    local name=$1
    shift
    stage_work=$(mktemp -d)
    export STAGE_NOTE=$stage_work/note
    local start=$SECONDS offset status took result
    offset=$(stat -c %s "$stage_log")
    printf '==== %s: %s\n' "$name" "$*" >>"$stage_log"
    printf '%-48s ' "$name"
    # A subshell of its own keeps `set -e` in force inside the stage.
    set +e
    (set -e; "$@") </dev/null >>"$stage_log" 2>&1
    status=$?
    set -e
    took=$(stage_duration $((SECONDS - start)))
    stage_count=$((stage_count + 1))
    if [ "$status" -ne 0 ]; then
        printf '%7s  FAILED (status %d)\n\n' "$took" "$status"
        printf '==== %s: FAILED (status %d) in %s\n' "$name" "$status" "$took" >>"$stage_log"
        tail -c +$((offset + 1)) "$stage_log"
        printf '\nThe failing stage: %s. The whole log: %s\n' "$name" "$stage_log"
        exit 1
    fi
    result=ok
    [ -s "$STAGE_NOTE" ] && result="ok, $(cat "$STAGE_NOTE")"
    printf '%7s  %s\n' "$took" "$result"
    printf '==== %s: ok in %s\n\n' "$name" "$took" >>"$stage_log"
    rm -rf "$stage_work"
}

stages_passed() {
    printf 'All %d stages passed in %s.\n' "$stage_count" \
        "$(stage_duration $((SECONDS - stage_started)))"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    stage "$@"
fi
