#!/usr/bin/env bash
# The test command on a busy machine: clones this repository's HEAD into a new folder,
# builds it, starts one busy loop on every core (`nproc` of them), runs the test command
# RUNS times (3 unless told), ends the loops, also when interrupted, and prints each run's
# result, time and the load average, and the tests that failed.
#   bash scripts/busy-check.sh [RUNS]
# `taskset -c 0-7 bash scripts/busy-check.sh` keeps the loops, the build and the tests to
# eight cores of a shared machine.
set -euo pipefail
runs=${1:-3}
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/busy-check.XXXXXX")
clone=$work/Project1
loops=()

stop_loops() {
  [ ${#loops[@]} -eq 0 ] && return
  kill "${loops[@]}" 2>/dev/null || true
  wait "${loops[@]}" 2>/dev/null || true
  loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

load() { cut -d' ' -f1-3 /proc/loadavg; }

git clone -q --no-local "$repository" "$clone"
echo "busy-check: $(git -C "$clone" log --oneline -1)"
"$clone/scripts/setup.sh" tests
BUILD_DIR=$clone/build "$clone/scripts/build.sh" -DLINKWALKER_DEVELOPER=ON >"$work/build.log" 2>&1 || {
  tail -n 20 "$work/build.log" >&2
  exit 1
}

cores=$(nproc)
for _ in $(seq "$cores"); do
  sh -c 'while :; do :; done' &
  loops+=($!)
done
echo "busy-check: $cores busy loops started; load average $(load)"

results=()
failed_runs=0
for run in $(seq "$runs"); do
  log=$work/run-$run.log
  started=$(date +%s)
  if BUILD_DIR=$clone/build bash "$clone/scripts/test.sh" >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed_runs=$((failed_runs + 1))
  fi
  line="run $run of $runs: $result in $(($(date +%s) - started)) s, load average at its end $(load)"
  results+=("$line")
  echo "busy-check: $line"
  grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/busy-check:   /' || true
  grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Exception|Not Run|SIGTRAP)' "$log" |
    sed 's/^\s*/busy-check:   /' || true
  if [ "$result" = FAILED ]; then
    cp "$log" "${TMPDIR:-/tmp}/busy-check-run-$run.log"
    echo "busy-check:   its log is ${TMPDIR:-/tmp}/busy-check-run-$run.log"
  fi
done
stop_loops

echo
printf 'busy-check: %s\n' "${results[@]}"
echo "busy-check: $((runs - failed_runs)) of $runs runs passed beside $cores busy loops"
[ "$failed_runs" -eq 0 ]
