#!/usr/bin/env bash
# Writes the golden files of rotaplan's formats (tests/golden/expected) anew
# from rotaplan as built now, after a change of output that is meant; git diff
# then shows what changed.
#   scripts/update_golden.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target rotaplan
PYTHONDONTWRITEBYTECODE=1 python3 tests/golden/golden.py "$build/rotaplan" --regenerate
