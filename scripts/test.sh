#!/usr/bin/env bash
# The CI test command: builds with warnings as errors and runs every test; then builds the
# engine and lendctl tests with AddressSanitizer and UBSan in build-asan/ and runs them; last
# checks the formatting of our sources.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DLEND_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export UBSAN_OPTIONS="print_stacktrace=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEND_WERROR=ON \
  -DLEND_SANITIZE=ON
cmake --build build-asan --parallel "$(nproc)" --target tests_core tests_cli
ctest --test-dir build-asan -L 'core|cli' --output-on-failure -j "$(nproc)"

bash scripts/format.sh --check
