#!/usr/bin/env bash
# Every test: the unit, scene and end-to-end tests of the default build.
set -euo pipefail
cd "$(dirname "$0")/.."

ctest --preset default
