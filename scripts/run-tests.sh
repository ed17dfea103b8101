#!/usr/bin/env bash
# Every test of the project, as CI runs it. Each stage prints one line: what runs, how long it
# took, its result. A failing stage prints its output in full and ends the run. Every stage's
# output also goes to build/test.log.
#
# QUICK=1 runs only the default build and its tests. FUZZ_SECONDS sets each fuzz target's time
# (60 by default; 30 where there are fewer jobs than targets, so that they take turns); JOBS how
# many compile or fuzz at once (the number of cores, at most 8); TEST_JOBS how many tests run at
# once (twice JOBS, at least 8).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

fuzz_seconds=${FUZZ_SECONDS:-60}
# The end-to-end tests spend most of their time waiting on the game's own clock, so twice as many
# tests as jobs run at once, and never fewer than eight.
test_jobs=${TEST_JOBS:-$((JOBS * 2 > 8 ? JOBS * 2 : 8))}
echo "Every stage's output goes to $stage_log; $JOBS jobs and $test_jobs tests at a time."

# Runs ctest with the given arguments; notes how many tests passed.
tests() {
    ctest -j "$test_jobs" "$@" | tee "$stage_work/ctest.out"
    note "$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$stage_work/ctest.out" |
        grep -Eo '[0-9]+$') tests"
}

# Runs node's test runner on the given files; notes how many tests passed.
node_tests() {
    node --test "$@" | tee "$stage_work/node.out"
    note "$(grep -Eo '^# pass [0-9]+' "$stage_work/node.out" | grep -Eo '[0-9]+$') tests"
}

# Runs one fuzz target for the set time from its seed corpus; notes how many inputs it tried.
fuzz() {
    local corpus=fuzz/corpus/$1 fresh=$stage_work/corpus-$1
    mkdir -p "$fresh"
    # A fresh corpus directory in front keeps the seeds in the tree untouched.
    "./build-fuzz/$1_fuzz" -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$fresh" "$corpus" 2>&1 |
        tee "$stage_work/fuzz.out"
    note "$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$stage_work/fuzz.out" |
        grep -Eo '[0-9]+$') inputs"
}

# Builds one preset, or the named targets of it. A build runs beside the tests of the stage
# before it, at a lower priority, so that it takes only the cores those tests leave idle while
# they wait on the game's clock, and never delays what they time.
build() {
    nice -n 10 scripts/build.sh "$@"
}

tsan_tests='Audio|SilentTicker|TickSides|Threads|SoundTiming|Castle|MusicPlayer|TerminalGame'
tsan_tests+='|TerminalEndToEnd|ExitPaths|TerminalHangup|KeyDecoder|TerminalQuery|WindowProgram|Plain'
tsan_tests+='|Recording|Continuing'

if [ "${QUICK:-0}" != 1 ]; then
    # Each target fuzzes on one core, so they run beside each other, for less time each where they
    # have to take turns.
    targets=()
    for corpus in fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
    [ -n "${FUZZ_SECONDS:-}" ] || [ "$JOBS" -ge ${#targets[@]} ] || fuzz_seconds=30
    stage "fuzz targets: build" build fuzz "${targets[@]/%/_fuzz}"
    for target in "${targets[@]}"; do
        stage_beside "fuzz $target, $fuzz_seconds s" fuzz "$target"
    done
    stages_beside_done

    # Only the programs whose tests run under ThreadSanitizer.
    stage "ThreadSanitizer: build" build tsan vorn_tests vorn_terminal_tests vorn_e2e_tests \
        vorn_window_e2e_tests
    stage_beside "ThreadSanitizer: sound and host tests" tests --preset tsan -R "$tsan_tests"
    stage "ASan+UBSan: build" build asan
    stages_beside_done

    stage_beside "ASan+UBSan: every test" tests --preset asan
    stage "without SDL2, GoogleTest, Benchmark: build" build minimal
    stage "without SDL2, GoogleTest, Benchmark: plays" tests/play_to_farewell.sh build-minimal/vorn
    stage "default build" build default
    stages_beside_done

    stage_beside "default build: every test" tests --preset default
    stage "web page: build" build web
    stage "web page: test driver from npm" npm ci --prefix tests/web --no-audit --no-fund
    stages_beside_done
    stage "web page: transcripts in node, page in chromium" node_tests tests/web/*_test.mjs

    stage "Debian package: build" scripts/check-deb.sh package
    stage "Debian package: lintian" scripts/check-deb.sh lint
    stage "Debian package: install and remove" scripts/check-deb.sh install
else
    stage "default build" build default
    stage "default build: every test" tests --preset default
fi

stages_passed
