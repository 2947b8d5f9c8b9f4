#!/usr/bin/env bash
# Builds the programs and starts one of them: rotaplan4 (the default) or rotaplan5.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-rotaplan4}
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target "$program" >/dev/null
exec "./build/$program"
