#!/usr/bin/env bash
# Writes again the golden texts of the report tests (tests/fixtures/relatorios)
# from the PDFs the reports write now, for review with "git diff" before they
# are committed. Usage: scripts/goldens-relatorios.sh [BUILD_DIR]
set -euo pipefail
BUILD=${1:-build}
cmake --build "$BUILD" -j2 --target tuvo_tests tuvo-cli
cd "$BUILD"
TUVO_REGERAR_GOLDENS=1 TZ=America/Sao_Paulo LC_ALL=C.UTF-8 ./tests/tuvo_tests --gtest_filter='CliReport*:CliListing*'
git -C .. status --short -- tests/fixtures/relatorios
