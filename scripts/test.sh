#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario, Xvfb and two-process tests), again under the
# address and undefined-behaviour sanitizers, then each fuzz target briefly (QUELLAR_FUZZ_SECONDS, 15 s
# by default; scripts/fuzz.sh alone makes the long runs).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

unset QUELLAR_TARGETS  # everything: the tests and benchmarks too
./scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs"

QUELLAR_BUILD=build-asan QUELLAR_CMAKE_ARGS="-DQUELLAR_SANITIZE=ON -DQUELLAR_BENCH=OFF" ./scripts/setup.sh
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

QUELLAR_FUZZ_SECONDS=${QUELLAR_FUZZ_SECONDS:-15} ./scripts/fuzz.sh
