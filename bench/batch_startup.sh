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

time_runs() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

env -u DISPLAY -u WAYLAND_DISPLAY "$build/verdalix" --batch dati.txt >/dev/null 2>&1 || true  # warm the caches
baseline=$(time_runs env -u DISPLAY -u WAYLAND_DISPLAY "$build/bench/exit_at_once")
batch=$(time_runs env -u DISPLAY -u WAYLAND_DISPLAY "$build/verdalix" --batch dati.txt)
echo "exit at once: ${baseline} us per run"
echo "batch run:    ${batch} us per run"
awk -v a="$batch" -v b="$baseline" 'BEGIN { printf "ratio:        %.3f (target <= 1.2)\n", a / b }'
