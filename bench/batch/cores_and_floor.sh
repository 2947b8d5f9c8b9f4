#!/usr/bin/env bash
# Every core and the floor, measured side by side: the builds named run in
# turn, round after round, and each figure is the least of the rounds.
#
#   bench/batch/cores_and_floor.sh BUILD [OTHER_ROTAPLAN] [ROUNDS] [OTHER_INPUT_JOBS_BENCH]
#
# 1. The curve: ten million full-range 4-day weeks into csv with --jobs 1,
#    2, 4, 8 and 15, to a file and to /dev/null; the speed-up is the time of
#    --jobs 1 over that of --jobs N (the aim: 12 or more with 15). The file
#    output of every run is hashed against --jobs 1: "identical" or not.
# 2. The floor: plain csv (one thread) beside BUILD/bench/batch/io_floor on
#    the same file, a million weeks each of depot-sized and full-range 4-day
#    and 5-day weeks, to a file; the aim is a ratio of 2 or less.
# 3. Separator detection: the time per week of a blank-separated file over
#    that of the same weeks apart at commas (input_jobs_bench BM_ReadForm of
#    each build that has one), which is about 1 once the separator is looked
#    for once per file.
#
# Run it when the machine is quiet (uptime); the figures are printed as a
# table. It writes its inputs to /tmp once (about 0.5 GB) and its outputs
# to /tmp/cores_and_floor (about 2 GB). A file's figures are bounded by
# what the system takes to write as many bytes, shown beside them (dd).
#
#   bench/batch/cores_and_floor.sh build /work/ref/rotaplan.before 3 OTHER/input_jobs_bench
set -euo pipefail
build=$1
other=${2:-}
rounds=${3:-3}
bins=("$build/rotaplan")
[ -n "$other" ] && bins+=("$other")
floor=$build/bench/batch/io_floor
out=/tmp/cores_and_floor
mkdir -p "$out"

# The inputs: ten million full-range weeks; a million of each kind.
gen() {  # PATH WEEKS DAYMAX SEED
  [ -s "$1" ] || python3 - "$@" <<'PY'
import random, sys
path, weeks, day_max, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
r = random.Random(seed)
with open(path, "w") as f:
    for _ in range(weeks // 100000):
        f.write("".join(",".join(str(r.randint(0, day_max)) for _ in range(7)) + "\n"
                        for _ in range(100000)))
PY
}
jobs_file=/tmp/rotaplan_cores_10m.txt
gen $jobs_file 10000000 3121 1  # the 4-day limit over seven days
gen /tmp/rotaplan_floor_4_depot.txt 1000000 400 2
gen /tmp/rotaplan_floor_4_full.txt 1000000 3121 3
gen /tmp/rotaplan_floor_5_depot.txt 1000000 400 4
gen /tmp/rotaplan_floor_5_full.txt 1000000 5851 5  # the 5-day limit over seven days

now() { date +%s.%N; }
declare -A best
keep() {  # KEY SECONDS: the least
  if [ -z "${best[$1]:-}" ] || (( $(echo "$2 < ${best[$1]}" | bc) )); then best[$1]=$2; fi
}
timed() {  # KEY COMMAND...: runs it, keeps its time; the output file of before is gone first
  local key=$1; shift
  local start end
  rm -f $out/*.csv
  start=$(now); "$@"; end=$(now)
  keep "$key" "$(echo "$end - $start" | bc)"
}

echo "load before: $(uptime)"
declare -A hash
for ((r = 1; r <= rounds; ++r)); do
  for b in "${!bins[@]}"; do
    bin=${bins[$b]}
    for j in 1 2 4 8 15; do
      timed "cores $b $j file" sh -c "'$bin' --four --format csv --jobs $j $jobs_file > $out/jobs.csv"
      sum=$(sha256sum < $out/jobs.csv)
      bytes=$(wc -c < $out/jobs.csv)
      [ $j = 1 ] && hash[$b]=$sum
      [ "$sum" = "${hash[$b]}" ] || echo "DIFFERENT: ${bin} --jobs $j"
      timed "cores $b $j null" sh -c "'$bin' --four --format csv --jobs $j $jobs_file > /dev/null"
    done
    # What writing as many bytes to that file costs the system alone, in 1 MiB writes.
    timed "cores $b dd file" dd if=/dev/zero of=$out/jobs.csv bs=1M count=$((bytes >> 20)) status=none
    for kind in 4_depot 4_full 5_depot 5_full; do
      f=/tmp/rotaplan_floor_$kind.txt
      v=--four; [ "${kind:0:1}" = 5 ] && v=--five
      timed "floor $b $kind csv" sh -c "'$bin' $v --format csv $f > $out/floor.csv"
      rows=$(wc -l < $out/floor.csv)
      row=$(( $(wc -c < $out/floor.csv) / rows ))
      timed "floor $b $kind io" sh -c "'$floor' $row $f > $out/floor_io.csv"
    done
  done
done
echo "load after: $(uptime)"

for b in "${!bins[@]}"; do
  echo
  echo "${bins[$b]}: --jobs N, ten million full-range 4-day weeks, csv (least of $rounds)"
  printf '%6s %10s %8s %10s %8s\n' jobs "file s" speedup "null s" speedup
  for j in 1 2 4 8 15; do
    f=${best["cores $b $j file"]} n=${best["cores $b $j null"]}
    printf '%6s %10.2f %8.2f %10.2f %8.2f\n' "$j" "$f" "$(echo "${best["cores $b 1 file"]} / $f" | bc -l)" \
      "$n" "$(echo "${best["cores $b 1 null"]} / $n" | bc -l)"
  done
  printf 'the same bytes written to the file by dd alone: %.2f s\n' "${best["cores $b dd file"]}"
  echo "plain csv beside the I/O floor, a million weeks, to a file (least of $rounds)"
  printf '%10s %8s %8s %8s\n' weeks "csv s" "floor s" ratio
  for kind in 4_depot 4_full 5_depot 5_full; do
    c=${best["floor $b $kind csv"]} i=${best["floor $b $kind io"]}
    printf '%10s %8.2f %8.2f %8.2f\n' "$kind" "$c" "$i" "$(echo "$c / $i" | bc -l)"
  done
done

# Separator detection, from the benchmarks of the builds that have them.
for bench in "$build/bench/batch/input_jobs_bench" ${4:-}; do
  [ -x "$bench" ] || continue
  echo
  echo "$bench: reading the same weeks apart at commas and at blanks"
  "$bench" --benchmark_filter='BM_ReadForm/[01]' --benchmark_repetitions=$rounds \
    2>/dev/null | grep -E '^BM_ReadForm/[01]/iterations:1 ' |
    awk '{ k = substr($1, 13, 1); t[k] = (t[k] == "" || $2 < t[k]) ? $2 : t[k] } END {
      printf "commas %.1f ms, blanks %.1f ms: blanks/commas %.2f\n", t["0"], t["1"], t["1"] / t["0"] }'
done
