#!/usr/bin/env bash
# Sets up, builds and runs every test. The GUI tests start their own Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/not-under-sudo.sh"
refuse_sudo "$root" test.sh "build and run the tests"
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" tests
BUILD_DIR=$build "$root/scripts/build.sh" -DLINKWALKER_DEVELOPER=ON
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
