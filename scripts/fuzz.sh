#!/usr/bin/env bash
# Fuzzes the whole interactive program with arbitrary key scripts for a bounded
# time: a clang build in build-fuzz with every library instrumented, the kept
# inputs of tests/fuzz/corpus as the start (on a copy), and a time-out per input
# for hangs. Exits non-zero when the fuzzer found anything; the findings are
# left in build-fuzz/fuzz-run/findings, and once the fault is fixed each one
# goes into tests/fuzz/corpus, where the regression test runs it.
#   scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROTAPLAN_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"$jobs" --target key_fuzzer

run=build-fuzz/fuzz-run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/findings"
cp tests/fuzz/corpus/* "$run/corpus/"

status=0
build-fuzz/tests/fuzz/key_fuzzer "$run/corpus" \
  -max_total_time="$seconds" -timeout=20 -max_len=1024 -len_control=0 -rss_limit_mb=2048 \
  -dict=tests/fuzz/keys.dict -artifact_prefix="$run/findings/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$run/findings")" ]; then
  echo "fuzz.sh: the fuzzer found faults (status $status):" >&2
  ls -l "$run/findings" >&2
  exit 1
fi
echo "fuzz.sh: no finding in ${seconds} s"
