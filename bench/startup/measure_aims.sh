#!/usr/bin/env bash
# Measures the batch program and an interactive one of two builds side by
# side, in one run, so that the load of the machine falls on both alike:
#   - the start: CPU per process of a run of one week (the least of ROUNDS
#     rounds of 50 runs each, perf stat's task-clock) beside /bin/true, and
#     its instructions (callgrind: the same count whatever else the machine
#     does);
#   - --cover and --best beside the plain csv run of the same weeks (4-day
#     and 5-day, every day 0..weeklyLimit / 7): the ratio of their instructions,
#     and of their least wall time over ROUNDS rounds;
#   - the interactive program's time to its first frame
#     (bench/terminal/measure_terminal.py --first-frame-only);
#   - whether the bit count of the rotation uses the CPU's instruction.
#
#   bench/startup/measure_aims.sh BEFORE_DIR AFTER_DIR [ROUNDS] [WEEKS]
#
# Each DIR holds rotaplan and rotaplan4 (a build folder). WEEKS weeks are
# drawn per variant (2000 by default, every day 0..weeklyLimit / 7).
set -euo pipefail
before=$1; after=$2; rounds=${3:-5}; weeks=${4:-2000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$work" "$weeks" <<'PY'
import random, sys
work, weeks = sys.argv[1], int(sys.argv[2])
for days, limit in ((4, 21847), (5, 40959)):  # the engines' weekly limits
    rng = random.Random(20270104 + days)
    with open(f"{work}/full{days}.txt", "w") as f:
        for _ in range(weeks):
            f.write(",".join(str(rng.randint(0, limit // 7)) for _ in range(7)) + "\n")
PY
echo "6,6,6,6,6,6,6" > "$work/one.txt"

least_task_clock() {  # least msec of `rounds` rounds of 50 runs
  local best=""
  for _ in $(seq "$rounds"); do
    local v
    v=$(perf stat -r 50 "$@" 2>&1 >/dev/null | awk '/task-clock/ {print $1}')
    best=$(python3 -c "print(min(float('$v'), float('${best:-1e9}')))")
  done
  echo "$best"
}
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/refs:/ {gsub(",", "", $NF); print $NF}'
}
least_seconds() {  # least wall seconds of `rounds` runs
  python3 - "$rounds" "$@" <<'PY'
import subprocess, sys, time
rounds, cmd = int(sys.argv[1]), sys.argv[2:]
best = 1e9
for _ in range(rounds):
    t = time.monotonic()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    best = min(best, time.monotonic() - t)
print(best)
PY
}
ratio() { python3 -c "print(f'{($1) / ($2):.2f}')"; }

echo "== start-up, one week, CPU per process (least of $rounds rounds of 50)"
for side in before after; do
  dir=${!side}
  printf '%-7s rotaplan %s ms, /bin/true %s ms, %s instructions\n' "$side" \
    "$(least_task_clock "$dir/rotaplan" --four --format csv "$work/one.txt")" \
    "$(least_task_clock /bin/true)" \
    "$(instructions "$dir/rotaplan" --four --format csv "$work/one.txt")"
  echo "        libraries loaded: $(ldd "$dir/rotaplan" | grep -c '=>')"
done

for days in 4 5; do
  variant=$([ "$days" = 4 ] && echo --four || echo --five)
  file="$work/full$days.txt"
  echo "== $days-day, $weeks weeks of the full range, per week past the start: ÷ plain csv"
  for side in before after; do
    dir=${!side}
    # What the start and one week cost, taken off every run.
    start_i=$(instructions "$dir/rotaplan" $variant --format csv "$work/one.txt")
    start_s=$(least_seconds "$dir/rotaplan" $variant --format csv "$work/one.txt")
    plain_i=$(instructions "$dir/rotaplan" $variant --format csv "$file")
    plain_s=$(least_seconds "$dir/rotaplan" $variant --format csv "$file")
    printf '%-7s plain   %s instructions, %s us a week\n' "$side" \
      "$(python3 -c "print(round(($plain_i - $start_i) / $weeks))")" \
      "$(python3 -c "print(f'{($plain_s - $start_s) / $weeks * 1e6:.2f}')")"
    for ask in --cover --best; do
      i=$(instructions "$dir/rotaplan" $variant $ask --format csv "$file")
      s=$(least_seconds "$dir/rotaplan" $variant $ask --format csv "$file")
      printf '%-7s %-7s instructions %s, time %s\n' "$side" "$ask" \
        "$(ratio "$i - $start_i" "$plain_i - $start_i")" "$(ratio "$s - $start_s" "$plain_s - $start_s")"
    done
  done
done

echo "== the interactive program's first frame"
for side in before after; do
  dir=${!side}
  printf '%-7s ' "$side"
  python3 "$here/../terminal/measure_terminal.py" "$dir/rotaplan4" --starts 20 --first-frame-only
done

echo "== the rotation's bit count"
for side in before after; do
  dir=${!side}
  clones=$(objdump -d --no-show-raw-insn "$dir/rotaplan" | grep -c 'popcnt ' || true)
  printf '%-7s POPCNT instructions in rotaplan: %s\n' "$side" "$clones"
done
