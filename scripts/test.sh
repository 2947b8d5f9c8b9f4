#!/usr/bin/env bash
# Installs what is missing, builds the project and runs every test: the normal build, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

./scripts/deps.sh test

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DROTAPLAN_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${ROTAPLAN_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DROTAPLAN_SANITIZE=ON -DROTAPLAN_BUILD_BENCH=OFF -DROTAPLAN_WERROR=ON
  cmake --build build-sanitize -j"$jobs"
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi

# Arbitrary key sequences through the whole program, under the sanitizers.
if [ "${ROTAPLAN_SKIP_FUZZ:-0}" != 1 ]; then
  ./scripts/fuzz.sh "${ROTAPLAN_FUZZ_SECONDS:-60}"
fi
