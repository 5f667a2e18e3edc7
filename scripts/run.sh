#!/usr/bin/env bash
# Sets up, builds and starts the program. The example link list is placed beside the
# executable the first time, so the first run shows something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
BUILD_DIR=$build "$root/scripts/build.sh"
if [ ! -e "$build/linki.ini" ]; then
  cp "$root/example/linki.ini" "$build/linki.ini"
fi
exec "$build/Project1"
