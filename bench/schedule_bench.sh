#!/usr/bin/env bash
# Wall time of a schedule of generated rows against one batch run of the example, side
# by side. Target: the schedule at most 20 times the batch run, under 50 MB resident.
# Then the same schedule with the workbook, for its figure only.
# Usage: bench/schedule_bench.sh [BUILD_DIR] [ROWS] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build/ci}")
rows=${2:-100000}
runs=${3:-5}
example=$(realpath "$(dirname "$0")/../examples/sezione-rettangolare.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$example" dati.txt

# Beams and columns of every size, some outside their domain; the same file every time.
awk -v rows="$rows" 'BEGIN {
  srand(14)
  print "Trave;title;b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd;eps_cu;eps_su;alpha_c"
  for (i = 1; i <= rows; i++)
    printf "T%d;Trave %d;%d;%d;45;55;%d;%d;450;%d;%.1f;%.1f;-0.0035;0.01;0.85\n", i, i,
           300 + int(rand() * 40) * 10, 400 + int(rand() * 60) * 10, 800 + int(rand() * 20) * 100,
           1000 + int(rand() * 30) * 100, 25 + int(rand() * 4) * 5, -3000 + rand() * 3500, -400 + rand() * 800
}' >travi.csv

export -n DISPLAY WAYLAND_DISPLAY 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY
elapsed=0
run_once() {
  local start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || true
  elapsed=$((${EPOCHREALTIME/./} - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fastest() { sort -n | head -1; }

# The two runs take turns, so that a slow spell of the machine hits both alike; each
# schedule run is set against the median of ten batch runs around it.
"$build/verdalix" --batch dati.txt >/dev/null 2>&1 || true  # warm the caches
"$build/verdalix" --schedule travi.csv --results risultati.csv >/dev/null 2>&1 || true
: >batch.times
: >schedule.times
for ((i = 0; i < runs; i++)); do
  for ((k = 0; k < 10; k++)); do
    run_once "$build/verdalix" --batch dati.txt
    echo "$elapsed" >>batch.times
  done
  run_once "$build/verdalix" --schedule travi.csv --results risultati.csv
  echo "$elapsed" >>schedule.times
done
batch=$(median <batch.times)
schedule=$(median <schedule.times)
echo "rows:             $rows ($(wc -c <travi.csv) bytes in, $(wc -c <risultati.csv) bytes out)"
echo "batch run:        ${batch} us (median)"
echo "schedule run:     ${schedule} us (median)"
awk -v s="$schedule" -v b="$batch" -v r="$rows" \
  'BEGIN { printf "ratio:            %.1f (target <= 20)\nper row:          %.2f us\n", s / b, s / r }'
# The fastest runs are the ones a busy machine disturbed least.
awk -v s="$(fastest <schedule.times)" -v b="$(fastest <batch.times)" \
  'BEGIN { printf "fastest runs:     %d us against %d us, ratio %.1f\n", s, b, s / b }'

peak() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1
  else
    echo "?"
  fi
}
echo "peak memory:      $(peak "$build/verdalix" --schedule travi.csv --results risultati.csv) kB (target < 51200)"

run_once "$build/verdalix" --schedule travi.csv --results risultati.csv --xlsx risultati.xlsx
echo "with --xlsx:      ${elapsed} us, $(wc -c <risultati.xlsx) bytes," \
  "peak $(peak "$build/verdalix" --schedule travi.csv --results risultati.csv --xlsx risultati.xlsx) kB"
