#!/usr/bin/env bash
# Builds the fuzz targets with clang++ in a build folder of their own and runs each in turn,
# starting from the seeds in fuzz/corpus/.
#   bash fuzz/run.sh [SECONDS]          each target for SECONDS (default 60); what it finds
#                                       is kept in the build folder for the next run
#   bash fuzz/run.sh --runs N           each target for N inputs from the seeds alone (the test);
#                                       StorePositionFuzz, which flushes each file to disk, N/5
#   --build-dir DIR                     the build folder (default build/fuzz-build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz-build
limit=-max_total_time=60
store_limit=$limit
fresh_corpus=false
while [ $# -gt 0 ]; do
  case $1 in
    --runs) limit=-runs=$2; store_limit=-runs=$(($2 / 5)); fresh_corpus=true; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    *) limit=-max_total_time=$1; store_limit=$limit; shift ;;
  esac
done

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: install the Debian packages clang and libclang-rt-14-dev" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLINKWALKER_FUZZ=ON -DLINKWALKER_BUILD_TESTS=OFF -DLINKWALKER_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)"

# fuzz NAME SEEDS MAX_LEN LIMIT: runs one target from its own folder, where its linki.ini lies.
fuzz() {
  local name=$1 seeds=$root/fuzz/corpus/$2 max_len=$3 limit=$4
  local folder=$build/fuzz/$name
  local found=$folder/found
  if $fresh_corpus; then
    rm -rf "$found"
  fi
  mkdir -p "$found"
  echo "== $name ($limit)"
  local result=0
  (cd "$folder" && ./"$name" "$limit" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$folder/" "$found" "$seeds") >"$folder/last-run.log" 2>&1 || result=$?
  grep -E '^(Done|#[0-9]+[[:space:]]+DONE)' "$folder/last-run.log" || true
  if [ $result -ne 0 ]; then
    echo "$name failed; its log is $folder/last-run.log" >&2
    grep -A4 -E '^(check failed|==[0-9]+==ERROR)' "$folder/last-run.log" | cut -c1-2000 >&2 || true
    grep -E 'Test unit written to|^Base64' "$folder/last-run.log" >&2 || true
    return 1
  fi
}

status=0
fuzz StrToIntFuzz strtoint 64 "$limit" || status=1
fuzz LoadLinkListFuzz linklist 8192 "$limit" || status=1
fuzz StorePositionFuzz position 8192 "$store_limit" || status=1
exit $status
