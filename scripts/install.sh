#!/usr/bin/env bash
# Installs Project1 for everyday use: FOLDER (default ~/Programs/Project1, or ~/Project1
# where an earlier version installed it) holds the program and its linki.ini, and the
# desktop's menu starts it there.
#   install.sh [--executable FILE] [FOLDER]   builds a release (or takes the built FILE),
#                                             copies it into FOLDER, places the example list
#                                             there when FOLDER has none, and registers the
#                                             menu entry and the icon for the user
#   install.sh --uninstall [FOLDER]           removes what the install placed; never the list
# Installing again updates the program and leaves the list as it is. FOLDER may not lie in
# a git work tree (a clone of this repository is one) or in the source tree: git clean -x
# would delete the program and the list there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/not-under-sudo.sh"
refuse_sudo "$root" install.sh "install the program for root, and build it"
build=${BUILD_DIR:-$root/build-release}
icon_name=linkwalker-project1.svg
# The entry's name before it was named after the application id; an update removes it.
old_entry_name=linkwalker-project1.desktop

usage() {
  echo "usage: $0 [--executable FILE] [FOLDER]  or  $0 --uninstall [FOLDER]" >&2
  exit 2
}

fail() {
  echo "$*" >&2
  exit 1
}

# The user's data folder by the XDG rules: $XDG_DATA_HOME when it is an absolute path.
data_home() {
  if [[ ${XDG_DATA_HOME:-} == /* ]]; then
    printf '%s' "$XDG_DATA_HOME"
  else
    printf '%s' "$HOME/.local/share"
  fi
}

absolute() {
  realpath -ms -- "$1"
}

# Where the program goes when no FOLDER is named. Earlier versions installed into ~/Project1,
# the folder a clone of this repository gets by default, so that is used only where a program
# lies from such an install.
new_default=$HOME/Programs/Project1
earlier_default=$HOME/Project1
default_folder() {
  if [ -f "$earlier_default/Project1" ]; then
    absolute "$earlier_default"
  else
    absolute "$new_default"
  fi
}

# Prints the git work tree or the source tree that FOLDER lies in, and fails when it lies in
# neither. A work tree is found by the .git (a folder, or a file in linked work trees and
# submodules) at its top, so no git is needed.
enclosing_tree() {
  local path source
  path=$(realpath -m -- "$1")
  source=$(realpath -- "$root")
  if [[ $path/ == "$source"/* ]]; then
    printf 'the source tree %s' "$source"
    return 0
  fi
  while true; do
    if [ -e "$path/.git" ] || [ -L "$path/.git" ]; then
      printf 'the git work tree %s' "$path"
      return 0
    fi
    [ "$path" != / ] || return 1
    path=$(dirname "$path")
  done
}

# Refuses a folder in a git work tree or the source tree, naming one to use instead.
refuse_tree() {
  local folder=$1 tree=$2 instead=
  if ! enclosing_tree "$new_default" >/dev/null; then
    instead=", for example: bash scripts/install.sh $new_default"
  fi
  if [ "$folder" = "$(absolute "$earlier_default")" ] && [ -f "$folder/Project1" ]; then
    local move=
    [ -e "$folder/linki.ini" ] && move="
  mkdir -p $new_default && mv $folder/linki.ini $new_default/"
    fail "An earlier install lies in $tree: the program and its linki.ini are untracked files there, which" \
      "git clean -x deletes. Move them out of it:
  bash scripts/install.sh --uninstall $folder$move
  bash scripts/install.sh"
  fi
  fail "Not installing into $folder: it lies in $tree, where git clean -x would delete the program" \
    "and your linki.ini. Name a folder outside it$instead"
}

# Everything that rules FOLDER out, checked before a release is built.
check_install_folder() {
  local folder=$1 tree
  entry_for "$folder" >/dev/null || exit 1
  if tree=$(enclosing_tree "$folder"); then
    refuse_tree "$folder" "$tree"
  fi
  [ -e "$folder" ] && [ ! -d "$folder" ] && fail "Not a folder: $folder"
  if [ -d "$folder/Project1" ] && [ ! -L "$folder/Project1" ]; then
    fail "Not installing into $folder: $folder/Project1 is a folder, where the program would go"
  fi
  return 0
}

version() {
  sed -n 's/^project(LinkWalker VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}

app_id() {
  sed -n 's/^set(LINKWALKER_APP_ID \([A-Za-z0-9_.-]*\)).*/\1/p' "$root/CMakeLists.txt"
}
entry_name=$(app_id).desktop

# The entry for FOLDER.
entry_for() {
  bash "$root/desktop/entry.sh" "$1" "$(version)" "$(app_id)"
}

build_release() {
  "$root/scripts/setup.sh" program
  echo "Building a release of Project1 in $build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINKWALKER_DEVELOPER=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target Project1
}

# Copies SOURCE to TARGET under another name first, so a running copy of the old file is not
# disturbed and TARGET is never half written.
replace_file() {
  local source=$1 target=$2 mode=$3
  local part
  part=$(dirname "$target")/.$(basename "$target").part
  install -m "$mode" "$source" "$part"
  mv -f "$part" "$target"
}

install_program() {
  local folder=$1 executable=$2
  local entry
  entry=$(entry_for "$folder") || exit 1
  [ -x "$executable" ] || fail "Not an executable: $executable"
  check_install_folder "$folder"

  mkdir -p "$folder"
  replace_file "$executable" "$folder/Project1" 755
  if [ -e "$folder/linki.ini" ] || [ -L "$folder/linki.ini" ]; then
    echo "Kept the link list $folder/linki.ini"
  else
    cp "$root/example/linki.ini" "$folder/.linki.ini.part"
    mv -n "$folder/.linki.ini.part" "$folder/linki.ini"
    rm -f "$folder/.linki.ini.part"
    echo "Placed the example link list in $folder/linki.ini"
  fi

  local data
  data=$(data_home)
  mkdir -p "$data/applications" "$data/icons/hicolor/scalable/apps"
  local written
  written=$(mktemp)
  printf '%s\n' "$entry" >"$written"
  replace_file "$written" "$data/applications/$entry_name" 644
  rm -f "$written" "$data/applications/$old_entry_name"
  replace_file "$root/desktop/$icon_name" "$data/icons/hicolor/scalable/apps/$icon_name" 644
  echo "Installed $folder/Project1; the menu entry Project1 starts it ($data/applications/$entry_name)"
}

uninstall_program() {
  local folder=$1
  local data removed=false
  data=$(data_home)
  if [ -e "$folder/Project1" ]; then
    rm -f "$folder/Project1"
    echo "Removed $folder/Project1"
    removed=true
  fi
  # The menu entry and the icon go only when the entry starts this folder's program: the
  # user may have installed into another folder since.
  local this_folder
  this_folder=$(entry_for "$folder" 2>/dev/null | grep '^Exec=') || true
  # An entry of the old name, from an install before the update, goes by the same rule.
  local entry kept=false
  for entry in "$data/applications/$entry_name" "$data/applications/$old_entry_name"; do
    if [ -e "$entry" ] && [ -n "$this_folder" ] && grep -qxF "$this_folder" "$entry"; then
      rm -f "$entry"
      echo "Removed the menu entry $entry"
      removed=true
    elif [ -e "$entry" ]; then
      echo "Kept the menu entry: it starts the program of another folder ($entry)"
      kept=true
    fi
  done
  if $removed && ! $kept && [ -e "$data/icons/hicolor/scalable/apps/$icon_name" ]; then
    rm -f "$data/icons/hicolor/scalable/apps/$icon_name"
    echo "Removed the icon"
  fi
  $removed || fail "Project1 is not installed in $folder"
  if [ -e "$folder/linki.ini" ]; then
    echo "Kept the link list $folder/linki.ini"
    local tree
    if tree=$(enclosing_tree "$folder"); then
      echo "It lies in $tree, where git clean -x deletes it: move it to the folder you install into"
    fi
  fi
  rmdir "$folder" 2>/dev/null || true
}

uninstall=false
executable=
while [ $# -gt 0 ]; do
  case $1 in
    --uninstall) uninstall=true; shift ;;
    --executable) [ $# -ge 2 ] || usage; executable=$(absolute "$2"); shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -le 1 ] || usage
if [ $# -eq 1 ]; then
  folder=$(absolute "$1")
else
  folder=$(default_folder)
fi

if $uninstall; then
  [ -z "$executable" ] || usage
  uninstall_program "$folder"
  exit 0
fi
if [ -z "$executable" ]; then
  check_install_folder "$folder"
  build_release
  executable=$build/Project1
fi
install_program "$folder" "$executable"
