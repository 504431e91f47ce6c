#!/usr/bin/env bash
# Builds and runs the fuzz targets (libFuzzer, clang) for a short while each.
set -euo pipefail
if [ ! -f fuzz/CMakeLists.txt ]; then
  echo "Nenhum alvo de fuzzing ainda."
  exit 0
fi
BUILD=${BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DTUVO_FUZZ=ON -DTUVO_BUILD_GUI=OFF -DTUVO_BUILD_BENCH=OFF -DTUVO_BUILD_TESTS=OFF
cmake --build "$BUILD"
for f in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  "$f" -max_total_time="${FUZZ_SECONDS:-60}" "fuzz/corpus/$(basename "$f" | sed 's/^fuzz_//')" || exit 1
done
