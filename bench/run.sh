#!/usr/bin/env bash
# Runs every benchmark (about 50 minutes: most of it is real-time walks at 5 s a page) and
# writes bench/results.md, the data in bench/results/ and the plots bench/*.png.
#   bash bench/run.sh          the long walk of real pages keeps its latest section
#   bash bench/run.sh --long   the long walk of real pages too (about 45 minutes more)
# The long walk over hard pages is separate: bash bench/soak.sh [minutes].
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
  --long) long=1 ;;
  "") long=0 ;;
  *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac
"$bench/prepare.sh"
export BENCH_BUILD=${BENCH_BUILD:-$(cd "$bench/.." && pwd)/build-bench}
cd "$bench"
python3 -B -c 'import benchlib; from benchlib import report; report.record_machine(); report.assemble()'
benchmarks=(versus_floor start_cpu linklist junklist startup startup_phases idle timer memory)
[ "$long" = 1 ] && benchmarks+=(longwalk)
for benchmark in "${benchmarks[@]}"; do
  echo "== $benchmark"
  python3 -B "$benchmark.py"
done
[ "$long" = 1 ] || echo "The long walk of real pages is its latest run's (bash bench/longwalk.sh, or --long)."
echo "Results: $bench/results.md"
