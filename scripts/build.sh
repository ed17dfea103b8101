#!/usr/bin/env bash
# Configures and builds one preset, all of it or the named targets: build.sh PRESET [TARGET…].
# JOBS sets how many compile at once (the number of cores unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
cmake --preset "$preset"
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" ${1:+--target "$@"}
