#!/usr/bin/env bash
# Fails when clang-tidy, with the tree's .clang-tidy (every finding an error), finds anything
# in the program's sources or the headers they include. $1: the source tree, $2: a build
# folder holding compile_commands.json; further arguments, sources relative to the tree:
# only those. Tests, benchmarks and fuzz targets are not checked.
set -euo pipefail
source "$(dirname "$0")/need_tool.sh"
need run-clang-tidy clang-tidy
need clang-tidy clang-tidy
root=$(cd "${1:?usage: check_tidy.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=$(cd "${2:?usage: check_tidy.sh SOURCE_DIR BUILD_DIR}" && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_tidy: $build/compile_commands.json is missing (configure with CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
  exit 1
fi
jobs=${LINT_JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
shift 2
files=("^$root/(app|keeper|linkstore|visit|window|platform)/")
if [ $# -gt 0 ]; then
  files=()
  for source in "$@"; do
    files+=("^$root/$source\$")
  done
fi
run-clang-tidy -p "$build" -j "$jobs" -quiet "${files[@]}" >"$log" 2>&1 || status=$?
# Only the findings, not the count of warnings suppressed in system headers.
grep -E '(warning|error):' "$log" | sort -u || true
if grep -qE '(warning|error):' "$log"; then
  echo "check_tidy: clang-tidy found the problems above" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check_tidy: run-clang-tidy failed (exit $status) without a finding; its last words:" >&2
  tail -n 5 "$log" >&2
  exit 1
fi
echo "check_tidy: $(grep -c '^clang-tidy' "$log") files clean"
