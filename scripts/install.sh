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
  entry_for "$folder" >/dev/null || exit 1
  build_release
  executable=$build/Project1
fi
install_program "$folder" "$executable"
