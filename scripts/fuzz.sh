#!/usr/bin/env bash
# Fuzzes for a bounded time, under the sanitizers: the whole interactive
# program with arbitrary key scripts (most of the time), then the key decoder
# alone with arbitrary terminal bytes (a sixth of it, at least 5 s). A clang
# build in build-fuzz with every library instrumented, the kept inputs of
# tests/fuzz/corpus and tests/fuzz/decoder_corpus as the start (on copies),
# and a time-out per input for hangs. Exits non-zero when a fuzzer found
# anything; the findings are left in build-fuzz/fuzz-run*/findings, and once
# the fault is fixed each one goes into the corpus, where the regression tests
# run it.
#   scripts/fuzz.sh [seconds]   (default 60, for both together)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc)
decoder_seconds=$((seconds / 6 > 5 ? seconds / 6 : 5))
program_seconds=$((seconds - decoder_seconds > 5 ? seconds - decoder_seconds : 5))

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROTAPLAN_BUILD_BENCH=OFF -DROTAPLAN_HARDENING=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"$jobs" --target key_fuzzer key_decoder_fuzzer

# fuzz NAME FUZZER CORPUS DICT MAX_LEN SECONDS
status=0
fuzz() {
  local run=build-fuzz/fuzz-run-$1
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/findings"
  cp "$3"/* "$run/corpus/"
  local s=0
  "build-fuzz/tests/fuzz/$2" "$run/corpus" \
    -max_total_time="$6" -timeout=20 -max_len="$5" -len_control=0 -rss_limit_mb=2048 \
    -dict="$4" -artifact_prefix="$run/findings/" -print_final_stats=1 || s=$?
  if [ "$s" -ne 0 ] || [ -n "$(ls -A "$run/findings")" ]; then
    echo "fuzz.sh: $2 found faults (status $s):" >&2
    ls -l "$run/findings" >&2
    status=1
  fi
}
fuzz program key_fuzzer tests/fuzz/corpus tests/fuzz/keys.dict 1024 "$program_seconds"
fuzz decoder key_decoder_fuzzer tests/fuzz/decoder_corpus tests/fuzz/terminal_bytes.dict 4096 \
  "$decoder_seconds"

if [ "$status" -ne 0 ]; then exit 1; fi
echo "fuzz.sh: no finding in ${seconds} s"
