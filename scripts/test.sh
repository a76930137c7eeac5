#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario, Xvfb and two-process tests), then the fuzz
# targets for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
ctest --test-dir "${QUELLAR_BUILD:-build}" --output-on-failure -j "$(nproc)"
if [ -x scripts/fuzz.sh ]; then ./scripts/fuzz.sh; fi
