#!/usr/bin/env bash
# What the benchmarks need before they run: the test path's packages, gnuplot for the plots
# and Python's HTML documentation as real pages to walk (only the benchmarks need them, so
# they are named here and not in scripts/setup.sh), and a Release build of Project1 and the
# bench programs in build-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}

"$root/scripts/setup.sh" tests gnuplot-nox python3.11-doc
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINKWALKER_DEVELOPER=ON -DLINKWALKER_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target Project1 Floor LoadLinkList_bench LoadLinkListPeak
