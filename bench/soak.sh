#!/usr/bin/env bash
# The long walk at the fast pace over slow, failing and hostile pages, for the given
# minutes (30 unless told): bash bench/soak.sh [minutes]. Writes its section of
# bench/results.md and bench/soak-memory.png.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
"$bench/prepare.sh"
export BENCH_BUILD=${BENCH_BUILD:-$(cd "$bench/.." && pwd)/build-bench}
cd "$bench"
python3 -B -c 'import benchlib; from benchlib import report; report.record_machine()'
python3 -B soak.py "${1:-30}"
