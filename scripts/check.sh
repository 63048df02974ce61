#!/usr/bin/env bash
# Before a commit: builds and runs the fast tests (labels core and cli) in build/, then
# checks the formatting.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tests_core tests_cli
ctest --test-dir build -L 'core|cli' --output-on-failure -j "$(nproc)"
bash scripts/format.sh --check
