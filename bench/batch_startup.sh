#!/usr/bin/env bash
# Wall time of a batch run (read one file, write two) against a program that links the
# same libraries and exits at once. Target: ratio at most 1.2.
# Usage: bench/batch_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build/ci}")
runs=${2:-200}
example=$(realpath "$(dirname "$0")/../examples/sezione-rettangolare.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$example" dati.txt

# The two programs run in turns, so that a slow spell of the machine hits both alike.
# EPOCHREALTIME in this shell: no subshell's cost enters the times.
baseline_us=0
batch_us=0
elapsed=0
run_once() {
  local start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || true
  elapsed=$((${EPOCHREALTIME/./} - start))
}

export -n DISPLAY WAYLAND_DISPLAY 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY
"$build/verdalix" --batch dati.txt >/dev/null 2>&1 || true  # warm the caches
for ((i = 0; i < runs; i++)); do
  run_once "$build/bench/exit_at_once"
  baseline_us=$((baseline_us + elapsed))
  run_once "$build/verdalix" --batch dati.txt
  batch_us=$((batch_us + elapsed))
done
baseline=$((baseline_us / runs))
batch=$((batch_us / runs))
echo "exit at once: ${baseline} us per run"
echo "batch run:    ${batch} us per run"
awk -v a="$batch" -v b="$baseline" 'BEGIN { printf "ratio:        %.3f (target <= 1.2)\n", a / b }'
