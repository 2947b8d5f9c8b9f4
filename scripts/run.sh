#!/usr/bin/env bash
# Builds the programs and starts one of them: rotaplan4 (the default) or rotaplan5.
# Installs only what building and running need; the tests are not built.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-rotaplan4}
./scripts/deps.sh build
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DROTAPLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target "$program" >/dev/null
exec "./build-run/$program"
