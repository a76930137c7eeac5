#!/usr/bin/env bash
# Runs every libFuzzer target built in build-fuzz/ for QUELLAR_FUZZ_SECONDS each (default 300, the long
# runs by hand; the test command runs each for 15) on its seeds: fuzz/<folder>/seeds/<target>/, else
# fuzz/<folder>/seeds/. Its dictionary is fuzz/<folder>/<target>.dict, else fuzz/<folder>/<folder>.dict,
# when there is one. New inputs go to build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/.
# Fails when any target fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
seconds=${QUELLAR_FUZZ_SECONDS:-300}
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUELLAR_FUZZ=ON -DQUELLAR_TESTS=OFF -DQUELLAR_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)"

status=0
mkdir -p "$build/artifacts"
for target in $(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort); do
  name=$(basename "$target")
  folder=$(basename "$(dirname "$target")")
  seeds=
  for candidate in "fuzz/$folder/seeds/$name" "fuzz/$folder/seeds"; do
    if [ -d "$candidate" ]; then seeds=$candidate; break; fi
  done
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536
    -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1)
  dict=
  for candidate in "fuzz/$folder/$name.dict" "fuzz/$folder/$folder.dict"; do
    if [ -f "$candidate" ]; then dict=$candidate; break; fi
  done
  [ -n "$dict" ] && args+=(-dict="$dict")
  inputs=("$corpus")
  [ -n "$seeds" ] && inputs+=("$seeds")
  echo "fuzz: $name for ${seconds}s (seeds ${seeds:-none}${dict:+, dictionary $dict})"
  if ! "$target" "${args[@]}" "${inputs[@]}" >"$build/artifacts/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; see $build/artifacts/$name.log"
    tail -n 40 "$build/artifacts/$name.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build/artifacts/$name.log" | tail -n 2 || true
  fi
done
exit $status
