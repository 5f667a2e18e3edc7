#!/usr/bin/env bash
# The lint checks of the test command (clang-format, clang-tidy, the rooms' includes), by hand,
# on the checkout it is run in:
#   bash scripts/lint.sh             every file, as `ctest -L lint` does
#   bash scripts/lint.sh --changed   only the C++ files changed since main (on main: since the
#                                    last commit), committed, staged, unstaged or new
# clang-tidy reads the build folder's compile_commands.json: build/, or $BUILD_DIR.
set -euo pipefail
lint=$(cd "$(dirname "$0")/../tests/lint" && pwd)
root=$(git rev-parse --show-toplevel)
build=${BUILD_DIR:-$root/build}
cd "$root"

if [ "${1:-}" != --changed ]; then
  status=0
  "$lint/check_format.sh" "$root" || status=1
  "$lint/check_tidy.sh" "$root" "$build" || status=1
  python3 -B "$lint/check_rooms.py" "$root" || status=1
  exit $status
fi

base=HEAD
if git rev-parse -q --verify main >/dev/null && [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
  base=$(git merge-base HEAD main)
fi
mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)
since=$(git rev-parse --short "$base")
[ "$base" = HEAD ] && since+=", the last commit"
if [ ${#changed[@]} -eq 0 ]; then
  echo "lint: no C++ file changed since $since"
  exit 0
fi
echo "lint: ${#changed[@]} C++ files changed since $since"

# clang-tidy reads the program's sources, and a header through the sources that include it.
program='^(app|keeper|linkstore|visit|window|platform)/'
sources=()
for file in "${changed[@]}"; do
  [[ $file =~ $program ]] || continue
  if [[ $file == *.cpp ]]; then
    sources+=("$file")
  else
    mapfile -t including < <(git grep -l --untracked -F "#include \"$file\"" -- '*.cpp' | grep -E "$program" || true)
    sources+=("${including[@]}")
  fi
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sed '/^$/d' | sort -u)

status=0
"$lint/check_format.sh" "$root" "${changed[@]}" || status=1
if [ ${#sources[@]} -gt 0 ]; then
  "$lint/check_tidy.sh" "$root" "$build" "${sources[@]}" || status=1
else
  echo "lint: no program source among them for clang-tidy"
fi
python3 -B "$lint/check_rooms.py" "$root" "${changed[@]}" || status=1
exit $status
