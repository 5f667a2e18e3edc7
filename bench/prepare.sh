#!/usr/bin/env bash
# What the benchmarks need before they run: the project's set-up, gnuplot for the plots
# (only the benchmarks need it, so it is installed here and not by scripts/setup.sh), and
# a Release build of Project1 and the bench programs in build-bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}

"$root/scripts/setup.sh"
if ! dpkg-query -W -f='${Status}' gnuplot-nox 2>/dev/null | grep -q 'install ok installed'; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing gnuplot-nox for the plots"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends gnuplot-nox
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINKWALKER_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target Project1 Floor LoadLinkList_bench LoadLinkListPeak
