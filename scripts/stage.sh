#!/usr/bin/env bash
# Runs work in stages. Sourced by a script that stands in the top folder, it gives
# `stage "name" command…`: the command runs with its output going to the log (build/test.log
# unless STAGE_LOG names another), and one line is printed: the name, how long the stage took and
# its result. A stage that fails prints its output in full and ends the script. Inside a stage,
# `note TEXT` (or, from a script, writing to the file $STAGE_NOTE) adds a few words to the
# result, and $stage_work is a scratch folder of its own. `stages_passed` closes the run with
# the total time. Run as a command, `stage.sh "name" command…` runs that one stage.
#
# `stage_beside "name" command…` starts a stage that runs beside the script and the other stages
# started so, at most $JOBS of them at once; `stages_beside_done` waits for them and prints their
# lines in the order they were started, each once it has ended.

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
# The stages running beside, in the order they were started: process group, name, command,
# scratch folder.
beside_pids=()
beside_names=()
beside_commands=()
beside_works=()

# Ends the stages still running beside (each leads a process group of its own) and removes every
# scratch folder.
stage_clean_up() {
    local pid
    for pid in "${beside_pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    rm -rf "$stage_work" "${beside_works[@]}"
}
trap stage_clean_up EXIT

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

# The end of a stage's line, after its name: its time and result. A failure prints the stage's
# output, read by `show_output`, and ends the script.
stage_result() {
    local name=$1 status=$2 seconds=$3 note_file=$4 show_output=$5 took result
    took=$(stage_duration "$seconds")
    stage_count=$((stage_count + 1))
    if [ "$status" -ne 0 ]; then
        printf '%7s  FAILED (status %d)\n\n' "$took" "$status"
        printf '==== %s: FAILED (status %d) in %s\n' "$name" "$status" "$took" >>"$stage_log"
        $show_output
        printf '\nThe failing stage: %s. The whole log: %s\n' "$name" "$stage_log"
        exit 1
    fi
    result=ok
    [ -s "$note_file" ] && result="ok, $(cat "$note_file")"
    printf '%7s  %s\n' "$took" "$result"
    printf '==== %s: ok in %s\n\n' "$name" "$took" >>"$stage_log"
}

stage() {
    local name=$1
    shift
    stage_work=$(mktemp -d)
    export STAGE_NOTE=$stage_work/note
    local start=$SECONDS status
    stage_offset=$(stat -c %s "$stage_log")
    printf '==== %s: %s\n' "$name" "$*" >>"$stage_log"
    printf '%-48s ' "$name"
    # A subshell of its own keeps `set -e` in force inside the stage.
    set +e
    (set -e; "$@") </dev/null >>"$stage_log" 2>&1
    status=$?
    set -e
    stage_result "$name" "$status" $((SECONDS - start)) "$STAGE_NOTE" stage_show_log
    rm -rf "$stage_work"
}

stage_show_log() {
    tail -c +$((stage_offset + 1)) "$stage_log"
}

# How many of the stages beside are still running: each writes its result as it ends.
beside_running() {
    local count=0 work
    for work in "${beside_works[@]}"; do
        [ -e "$work/result" ] || count=$((count + 1))
    done
    echo "$count"
}

stage_beside() {
    local name=$1
    shift
    while [ "$(beside_running)" -ge "$JOBS" ]; do
        wait -n 2>/dev/null || true
    done
    local work
    work=$(mktemp -d)
    # Each stage beside leads a process group of its own, so that ending it ends all it started.
    set -m
    (
        export STAGE_NOTE=$work/note
        stage_work=$work
        start=$SECONDS
        set +e
        (set -e; "$@") </dev/null >"$work/output" 2>&1
        echo "$? $((SECONDS - start))" >"$work/result"
    ) &
    beside_pids+=($!)
    set +m
    beside_names+=("$name")
    beside_commands+=("$*")
    beside_works+=("$work")
}

stages_beside_done() {
    local i status seconds
    for i in "${!beside_pids[@]}"; do
        printf '%-48s ' "${beside_names[i]}"
        wait "${beside_pids[i]}" 2>/dev/null || true
        read -r status seconds <"${beside_works[i]}/result"
        printf '==== %s: %s\n' "${beside_names[i]}" "${beside_commands[i]}" >>"$stage_log"
        cat "${beside_works[i]}/output" >>"$stage_log"
        beside_output=${beside_works[i]}/output
        beside_pids[i]=""
        stage_result "${beside_names[i]}" "$status" "$seconds" "${beside_works[i]}/note" \
            beside_show_output
    done
    rm -rf "${beside_works[@]}"
    beside_pids=()
    beside_names=()
    beside_commands=()
    beside_works=()
}

beside_show_output() {
    cat "$beside_output"
}

stages_passed() {
    printf 'All %d stages passed in %s.\n' "$stage_count" \
        "$(stage_duration $((SECONDS - stage_started)))"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    stage "$@"
fi
