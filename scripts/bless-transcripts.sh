#!/usr/bin/env bash
# Rewrites the stored screens of every golden transcript from the current game. Run it only when
# a change of what the game shows is intended, and read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target vorn_tests
VORN_BLESS=1 ./build/vorn_tests --gtest_filter='Game/Transcript.*'
git --no-pager diff --stat -- tests/transcripts
