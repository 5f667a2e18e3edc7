#!/usr/bin/env bash
# Installs Project1 for everyday use: FOLDER (default ~/Project1) holds the program and its
# linki.ini, and the desktop's menu starts it there.
#   install.sh [--executable FILE] [FOLDER]   builds a release (or takes the built FILE),
#                                             copies it into FOLDER, places the example list
#                                             there when FOLDER has none, and registers the
#                                             menu entry and the icon for the user
#   install.sh --uninstall [FOLDER]           removes what the install placed; never the list
# Installing again updates the program and leaves the list as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}
entry_name=linkwalker-project1.desktop
icon_name=linkwalker-project1.svg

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

version() {
  sed -n 's/^project(LinkWalker VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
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
  entry=$(bash "$root/desktop/entry.sh" "$folder" "$(version)") || exit 1
  [ -x "$executable" ] || fail "Not an executable: $executable"
  [ -e "$folder" ] && [ ! -d "$folder" ] && fail "Not a folder: $folder"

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
  rm -f "$written"
  replace_file "$root/desktop/$icon_name" "$data/icons/hicolor/scalable/apps/$icon_name" 644
  echo "Installed $folder/Project1; the menu entry Project1 starts it ($data/applications/$entry_name)"
}

uninstall_program() {
  local folder=$1
  local data removed=false
  data=$(data_home)
  local entry=$data/applications/$entry_name
  if [ -e "$folder/Project1" ]; then
    rm -f "$folder/Project1"
    echo "Removed $folder/Project1"
    removed=true
  fi
  # The menu entry and the icon go only when the entry starts this folder's program: the
  # user may have installed into another folder since.
  local this_folder
  this_folder=$(bash "$root/desktop/entry.sh" "$folder" "$(version)" 2>/dev/null | grep '^Exec=') || true
  if [ -e "$entry" ] && [ -n "$this_folder" ] && grep -qxF "$this_folder" "$entry"; then
    rm -f "$entry" "$data/icons/hicolor/scalable/apps/$icon_name"
    echo "Removed the menu entry and the icon"
    removed=true
  elif [ -e "$entry" ]; then
    echo "Kept the menu entry: it starts the program of another folder ($entry)"
  fi
  $removed || fail "Project1 is not installed in $folder"
  if [ -e "$folder/linki.ini" ]; then
    echo "Kept the link list $folder/linki.ini"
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
folder=$(absolute "${1:-$HOME/Project1}")

if $uninstall; then
  [ -z "$executable" ] || usage
  uninstall_program "$folder"
  exit 0
fi
if [ -z "$executable" ]; then
  bash "$root/desktop/entry.sh" "$folder" "$(version)" >/dev/null || exit 1
  build_release
  executable=$build/Project1
fi
install_program "$folder" "$executable"
