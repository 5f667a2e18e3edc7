#!/usr/bin/env bash
# Runs every benchmark (about 36 minutes: most of it is real-time walks at 5 s a page) and
# writes bench/results.md, the data in bench/results/ and the plots bench/*.png.
# The long walk is separate: bash bench/soak.sh [minutes].
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
"$bench/prepare.sh"
export BENCH_BUILD=${BENCH_BUILD:-$(cd "$bench/.." && pwd)/build-bench}
cd "$bench"
python3 -B -c 'import benchlib; from benchlib import report; report.record_machine(); report.assemble()'
for benchmark in versus_floor linklist junklist startup startup_phases idle timer memory; do
  echo "== $benchmark"
  python3 -B "$benchmark.py"
done
echo "Results: $bench/results.md"
