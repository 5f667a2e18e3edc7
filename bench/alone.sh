#!/usr/bin/env bash
# Sets up and builds as bench/prepare.sh does, then runs one benchmark alone, which writes its
# section of bench/results.md: bash bench/alone.sh NAME [ARGUMENT...] runs bench/NAME.py.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 NAME [ARGUMENT...]" >&2; exit 2; }
"$bench/prepare.sh"
export BENCH_BUILD=${BENCH_BUILD:-$(cd "$bench/.." && pwd)/build-bench}
cd "$bench"
python3 -B -c 'import benchlib; from benchlib import report; report.record_machine()'
python3 -B "$1.py" "${@:2}"
