#!/usr/bin/env bash
# Configures and builds one preset, all of it or the named targets: build.sh PRESET [TARGET…].
# JOBS sets how many compile at once (the number of cores unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
# A folder configured by another generator (the presets once used make) starts afresh.
dir=build-$preset
[ "$preset" = default ] && dir=build
fresh=()
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    fresh=(--fresh)
fi
cmake --preset "$preset" "${fresh[@]}"
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" ${1:+--target "$@"}
