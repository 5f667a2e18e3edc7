#!/usr/bin/env bash
# Fails when a C++ source or header of the tree at $1 is not as clang-format would write it.
# In a git checkout the tracked files are checked; elsewhere (a copy, a test fixture) every
# .cpp and .h under the tree outside build folders. Further arguments, files relative to
# the tree: only those.
set -euo pipefail
source "$(dirname "$0")/need_tool.sh"
need clang-format clang-format
root=$(cd "${1:?usage: check_format.sh SOURCE_DIR}" && pwd)
cd "$root"
shift
if [ $# -gt 0 ]; then
  files=("$@")
elif git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1 &&
  [ "$(git -C "$root" rev-parse --show-toplevel)" = "$root" ]; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check_format: no C++ files under $root" >&2
  exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "check_format: ${#files[@]} files formatted as .clang-format says"
