#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, clang, address and undefined-behaviour
# sanitizers) in their own build folder and runs each for a short while
# (FUZZ_SECONDS, 60 by default). The seeds in fuzz/corpus/<name> are read only;
# what the fuzzer finds goes to <build>/fuzz/corpus-<name>, and a crashing input
# to <build>/fuzz/crash-*. A target may carry fuzz/<name>.asan with its own
# ASAN_OPTIONS (the import target's database engine keeps caches for the life
# of the process, which leak detection would report).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f fuzz/CMakeLists.txt ]; then
  echo "Nenhum alvo de fuzzing ainda."
  exit 0
fi
BUILD=${BUILD:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUVO_FUZZ=ON \
  -DTUVO_BUILD_GUI=OFF -DTUVO_BUILD_BENCH=OFF -DTUVO_BUILD_TESTS=OFF
targets=$(sed -n 's/^add_executable(\(fuzz_[A-Za-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $targets
for t in $targets; do
  nome=${t#fuzz_}
  trabalho="$BUILD/fuzz/corpus-$nome"
  mkdir -p "$trabalho"
  opcoes=(-max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=8192
          -artifact_prefix="$BUILD/fuzz/")
  [ -f "fuzz/$nome.dict" ] && opcoes+=(-dict="fuzz/$nome.dict")
  asan=detect_leaks=1
  if [ -f "fuzz/$nome.asan" ]; then
    asan=$(grep -v '^#' "fuzz/$nome.asan" | tr -d '\n')
    case "$asan" in *detect_leaks=0*) opcoes+=(-detect_leaks=0) ;; esac
  fi
  # fuzz/<name>.lsan: leak suppressions for a library the target reaches (a leak
  # inside libzip 1.7.3 while reading a damaged entry, for the archive target).
  lsan=
  [ -f "fuzz/$nome.lsan" ] && lsan="suppressions=$(pwd)/fuzz/$nome.lsan"
  echo "== $t (${SECONDS_EACH}s)"
  ASAN_OPTIONS="$asan" LSAN_OPTIONS="$lsan" "$BUILD/fuzz/$t" "${opcoes[@]}" "$trabalho" "fuzz/corpus/$nome"
done
