#!/usr/bin/env bash
# Rewrites the stored screens and plain streams of every golden transcript from the current
# game. Run it only when a change of what the game shows is intended, and read the diff before
# committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target vorn_tests vorn
VORN_BLESS=1 ./build/vorn_tests --gtest_filter='Game/Transcript.*'
for keys in tests/transcripts/*.keys; do
    # A recording that ends before the farewell ends with status 3, the input used up.
    ./build/vorn --replay "$keys" --plain --fast </dev/null >"${keys%.keys}.plain" 2>/dev/null ||
        [ $? = 3 ]
done
git --no-pager diff --stat -- tests/transcripts
