#!/usr/bin/env bash
# Fuzzes for a bounded time, under the sanitizers: the whole interactive
# program with arbitrary key scripts (half of it), then the key decoder alone
# with arbitrary terminal bytes, rotaplan's input files (the spreadsheet
# reader and its header), its workbooks (hostile zip archives and XML), its
# command line and the rotation under labour rules (an eighth of it each, at
# least 5 s). A clang build in
# build-fuzz with every library instrumented, the kept inputs of
# tests/fuzz/corpus, decoder_corpus, sheet_corpus, workbook_corpus,
# options_corpus and rotation_corpus as the start (on copies),
# and a time-out per input for hangs. Each fuzzer runs in its own folder,
# build-fuzz/fuzz-run-NAME, and writes its output to fuzz.log there (nothing
# it writes lands in the source tree). Exits non-zero when a fuzzer found
# anything, with the end of its log; the findings are left in
# build-fuzz/fuzz-run*/findings, and once the fault is fixed each one goes
# into the corpus, where the regression tests run it.
#   scripts/fuzz.sh [seconds]   (default 60, for all of them together)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
jobs=$(nproc)
# the decoder's, the sheet's, the workbook's, the options', the rotation's
part_seconds=$((seconds / 8 > 5 ? seconds / 8 : 5))
program_seconds=$((seconds - 5 * part_seconds > 5 ? seconds - 5 * part_seconds : 5))

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROTAPLAN_BUILD_BENCH=OFF -DROTAPLAN_HARDENING=OFF -DROTAPLAN_WERROR=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"$jobs" --target key_fuzzer key_decoder_fuzzer sheet_fuzzer workbook_fuzzer \
  options_fuzzer rotation_fuzzer

# fuzz NAME FUZZER CORPUS DICT MAX_LEN SECONDS
status=0
fuzz() {
  local run=$root/build-fuzz/fuzz-run-$1
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/findings"
  cp "$3"/* "$run/corpus/"
  local s=0
  # libFuzzer writes into its working directory (fuzz-N.log with -jobs, say):
  # that is the run's folder.
  (cd "$run" && "$root/build-fuzz/tests/fuzz/$2" corpus \
    -max_total_time="$6" -timeout=20 -max_len="$5" -len_control=0 -rss_limit_mb=2048 \
    -dict="$root/$4" -artifact_prefix=findings/ -print_final_stats=1 >fuzz.log 2>&1) || s=$?
  if [ "$s" -ne 0 ] || [ -n "$(ls -A "$run/findings")" ]; then
    # The log from the fault's report on (a broken rule, a sanitizer's error,
    # libFuzzer's), or its last lines.
    local said
    said=$(sed -n '/broke a rule\|ERROR\|runtime error\|deadly signal/,$p' "$run/fuzz.log")
    [ -n "$said" ] || said=$(tail -n 60 "$run/fuzz.log")
    echo "fuzz.sh: $2 found faults (status $s); from ${run#"$root"/}/fuzz.log:" >&2
    echo "$said" >&2
    ls -l "$run/findings" >&2
    status=1
  else
    echo "fuzz.sh: $2: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$run/fuzz.log" || true)"
  fi
}
fuzz program key_fuzzer tests/fuzz/corpus tests/fuzz/keys.dict 1024 "$program_seconds"
fuzz decoder key_decoder_fuzzer tests/fuzz/decoder_corpus tests/fuzz/terminal_bytes.dict 4096 \
  "$part_seconds"
fuzz sheet sheet_fuzzer tests/fuzz/sheet_corpus tests/fuzz/sheet.dict 8192 "$part_seconds"
fuzz workbook workbook_fuzzer tests/fuzz/workbook_corpus tests/fuzz/workbook.dict 65536 \
  "$part_seconds"
fuzz options options_fuzzer tests/fuzz/options_corpus tests/fuzz/options.dict 1024 "$part_seconds"
fuzz rotation rotation_fuzzer tests/fuzz/rotation_corpus tests/fuzz/rotation.dict 64 "$part_seconds"

if [ "$status" -ne 0 ]; then exit 1; fi
echo "fuzz.sh: no finding in ${seconds} s"
