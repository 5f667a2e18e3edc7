#!/usr/bin/env bash
# The lint checks themselves: on a small tree with the project's .clang-format and
# .clang-tidy, a clean file passes and a misformatted or misnamed one fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/need_tool.sh"
need clang-format clang-format
need run-clang-tidy clang-tidy
need clang-tidy clang-tidy
project=$(cd "${1:?usage: check_catches.sh SOURCE_DIR}" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$project/.clang-format" "$project/.clang-tidy" "$tree/"
mkdir -p "$tree/app" "$tree/build"

write_clean() {
  cat >"$tree/app/Sample.cpp" <<'CPP'
#include <string>

namespace sample {

constexpr int kLinkCount = 3;

int DoubledLength(const std::string& text) {
  const auto length = static_cast<int>(text.size());
  return (length * 2) + kLinkCount;
}

}  // namespace sample
CPP
}

printf '[{"directory":"%s","file":"%s/app/Sample.cpp","command":"c++ -std=c++20 -c %s/app/Sample.cpp"}]\n' \
  "$tree" "$tree" "$tree" >"$tree/build/compile_commands.json"

expect() {  # expect pass|fail WHAT COMMAND...
  local want=$1 what=$2
  shift 2
  if "$@" >"$tree/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "check_catches: $what: expected the check to $want, it did $got:" >&2
    cat "$tree/out" >&2
    exit 1
  fi
  echo "check_catches: $what: the check ${want}ed, as it should"
}

write_clean
expect pass "a clean file, format" "$here/check_format.sh" "$tree"
expect pass "a clean file, tidy" "$here/check_tidy.sh" "$tree" "$tree/build"

write_clean
sed -i 's/^int DoubledLength(const std::string& text) {$/int DoubledLength( const std::string &text ){/' "$tree/app/Sample.cpp"
expect fail "a misformatted file" "$here/check_format.sh" "$tree"

write_clean
sed -i 's/const auto length =/const auto Length =/; s/(length \* 2)/(Length * 2)/' "$tree/app/Sample.cpp"
expect pass "a misnamed local, format" "$here/check_format.sh" "$tree"
expect fail "a misnamed local, tidy" "$here/check_tidy.sh" "$tree" "$tree/build"

# Where a tool is missing, each check fails in one line naming the package to install.
bare=$tree/bare-bin
mkdir "$bare"
for tool in bash dirname basename cat git grep sort mktemp rm nproc; do
  ln -s "$(command -v "$tool")" "$bare/$tool"
done
for check in "format clang-format check_format.sh" "tidy clang-tidy check_tidy.sh $tree/build"; do
  read -r what package script build <<<"$check"
  expect fail "$what without $package" env PATH="$bare" "$here/$script" "$tree" ${build:+"$build"}
  if [ "$(wc -l <"$tree/out")" -ne 1 ] || ! grep -q "install the Debian package $package" "$tree/out"; then
    echo "check_catches: $what without $package: expected one line naming the package, got:" >&2
    cat "$tree/out" >&2
    exit 1
  fi
done

# The rooms' includes against the project's table: a room's own and its "may use" rooms'
# headers pass; the window's header planted in linkstore/ fails, naming the file and include.
cp "$project/README.md" "$tree/"
mkdir -p "$tree/linkstore"
printf '#include <string>\n#include "linkstore/LinkStore.h"\n#include "platform/runtime/StrToInt.h"\n' \
  >"$tree/linkstore/Planted.cpp"
expect pass "linkstore/ including its own and the run-time library's headers" \
  python3 "$here/check_rooms.py" "$tree"
printf '#include <string>\n#include "window/Unit1.h"\n' >"$tree/linkstore/Planted.cpp"
expect fail "linkstore/ including window/Unit1.h" python3 "$here/check_rooms.py" "$tree"
if ! grep -q '^linkstore/Planted.cpp:2: #include "window/Unit1.h": linkstore/ may not use window/$' "$tree/out"; then
  echo "check_catches: linkstore/ including window/Unit1.h: the file and the include are not named:" >&2
  cat "$tree/out" >&2
  exit 1
fi
printf '#include <gtkmm/window.h>\n' >"$tree/linkstore/Planted.cpp"
expect fail "linkstore/ including a GTK header" python3 "$here/check_rooms.py" "$tree"

# The quick mode checks only what changed since main: the include planted above, committed on
# main, is not looked at; a change on a branch is, and a misformatted one fails.
git_in_tree() { git -C "$tree" -c user.name=lint -c user.email=lint@localhost "$@"; }
git_in_tree init -q -b main
git_in_tree add -A
git_in_tree commit -q -m "the tree as it was"
git_in_tree checkout -q -b change
write_clean
echo "// A change." >>"$tree/app/Sample.cpp"
quick() { (cd "$tree" && BUILD_DIR="$tree/build" "$project/scripts/lint.sh" --changed); }
expect pass "the quick mode on a clean change beside an old fault" quick
grep -q "1 C++ files changed since" "$tree/out" || {
  echo "check_catches: the quick mode did not name one changed file:" >&2
  cat "$tree/out" >&2
  exit 1
}
sed -i 's/^int DoubledLength(const std::string& text) {$/int DoubledLength( const std::string &text ){/' "$tree/app/Sample.cpp"
expect fail "the quick mode on a misformatted change" quick
