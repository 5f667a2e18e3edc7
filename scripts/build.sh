#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with every core. Arguments are passed
# to the configuration: -DLINKWALKER_DEVELOPER=OFF builds the program alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/not-under-sudo.sh"
refuse_sudo "$root" build.sh "build"
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
