#!/usr/bin/env bash
# Every test of the project, as CI runs it. Each stage prints one line: what runs, how long it
# took, its result. A failing stage prints its output in full and ends the run. Every stage's
# output also goes to build/test.log.
#
# QUICK=1 runs only the default build and its tests. FUZZ_SECONDS sets each fuzz target's time
# (60 by default); JOBS the build and test parallelism (the number of cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

fuzz_seconds=${FUZZ_SECONDS:-60}
echo "Every stage's output goes to $stage_log; $JOBS jobs at a time."

# Runs ctest with the given arguments; notes how many tests passed.
tests() {
    ctest -j "$JOBS" "$@" | tee "$stage_work/ctest.out"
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

if [ "${QUICK:-0}" != 1 ]; then
    stage "fuzz targets: build" scripts/build.sh fuzz
    for corpus in fuzz/corpus/*/; do
        target=$(basename "$corpus")
        stage "fuzz $target, $fuzz_seconds s" fuzz "$target"
    done

    stage "ThreadSanitizer: build" scripts/build.sh tsan
    stage "ThreadSanitizer: sound and host tests" tests --preset tsan \
        -R 'Audio|SilentTicker|TickSides|Threads|SoundTiming|Castle|MusicPlayer|TerminalGame|TerminalEndToEnd|ExitPaths|TerminalHangup|KeyDecoder|TerminalQuery|WindowProgram|Plain|Recording'

    stage "ASan+UBSan: build" scripts/build.sh asan
    stage "ASan+UBSan: every test" tests --preset asan

    stage "without SDL2, GoogleTest, Benchmark: build" scripts/build.sh minimal
    stage "without SDL2, GoogleTest, Benchmark: plays" tests/play_to_farewell.sh build-minimal/vorn
fi

stage "default build" scripts/build.sh default
stage "default build: every test" tests --preset default

if [ "${QUICK:-0}" != 1 ]; then
    stage "web page: build" scripts/build.sh web
    stage "web page: test driver from npm" npm ci --prefix tests/web --no-audit --no-fund
    stage "web page: transcripts in node, page in chromium" node_tests tests/web/*_test.mjs

    stage "Debian package: build" scripts/check-deb.sh package
    stage "Debian package: lintian" scripts/check-deb.sh lint
    stage "Debian package: install and remove" scripts/check-deb.sh install
fi

stages_passed
