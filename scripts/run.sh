#!/usr/bin/env bash
# Sets up, builds and starts the program: only the packages the program needs, and only
# Project1, without the tests and benchmarks. The example link list is placed beside the
# executable the first time, so the first run shows something. For everyday use,
# scripts/install.sh puts the program and its list in a folder of their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/not-under-sudo.sh"
refuse_sudo "$root" run.sh "build and start the program"
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" program
BUILD_DIR=$build "$root/scripts/build.sh" -DLINKWALKER_DEVELOPER=OFF
if [ ! -e "$build/linki.ini" ]; then
  cp "$root/example/linki.ini" "$build/linki.ini"
fi
exec "$build/Project1"
