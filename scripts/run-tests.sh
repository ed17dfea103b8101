#!/usr/bin/env bash
# Every test of the project, as CI runs it:
#   1. each fuzz target for a bounded time (FUZZ_SECONDS, 60 by default), from its seed corpus;
#   2. the sound and host tests under ThreadSanitizer;
#   3. the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the terminal program built without SDL2, GoogleTest and Google Benchmark, played once;
#   5. the web build in headless chromium;
#   6. the whole suite of the default build, last, so its summary closes the run.
# QUICK=1 runs only the last stage.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${FUZZ_SECONDS:-60}

stage() { printf '\n==== %s\n' "$1"; }

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

if [ "${QUICK:-0}" != 1 ]; then
    stage "fuzzing, ${fuzz_seconds} s per target"
    build fuzz
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for corpus in fuzz/corpus/*/; do
        target=$(basename "$corpus")
        mkdir -p "$work/$target"
        # A fresh corpus directory in front keeps the seeds in the tree untouched.
        ./build-fuzz/"${target}_fuzz" -max_total_time="$fuzz_seconds" -max_len=4096 \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            "$work/$target" "$corpus" 2>"$work/$target.log" ||
            { tail -n 60 "$work/$target.log"; echo "fuzz target $target failed"; exit 1; }
        runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/$target.log" | grep -Eo '[0-9]+$')
        echo "fuzz $target: $runs inputs, no failure"
    done

    stage "ThreadSanitizer: sound and host tests"
    build tsan
    ctest --preset tsan -R 'Audio|SilentTicker|Threads|SoundTiming|Castle|MusicPlayer|TerminalGame|TerminalEndToEnd|KeyDecoder|WindowProgram'

    stage "AddressSanitizer and UndefinedBehaviorSanitizer: every test"
    build asan
    ctest --preset asan

    stage "without SDL2, GoogleTest and Google Benchmark: the terminal program plays"
    build minimal
    tests/play_to_farewell.sh build-minimal/vorn

    stage "the web page in headless chromium"
    build web
    cmake --preset default >/dev/null
    cmake --build --preset default --target web_reference
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    node --test tests/web/transcripts_test.mjs tests/web/browser_test.mjs
fi

stage "default build: every test"
build default
ctest --preset default
