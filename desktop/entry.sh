#!/usr/bin/env bash
# Prints the desktop entry that starts FOLDER/Project1 in FOLDER, where its linki.ini lies.
#   entry.sh FOLDER VERSION APP_ID
# APP_ID is the program's application id and window class; the entry is to be saved as
# APP_ID.desktop, so a desktop finds it by either.
# FOLDER must be an absolute path in UTF-8 without control characters or "%": a desktop
# entry cannot name any other (menus built on GLib check the command before they expand
# its "%%", so they would not find the program).
set -euo pipefail
[ $# -eq 3 ] || {
  echo "usage: $0 FOLDER VERSION APP_ID" >&2
  exit 2
}
folder=$1
version=$2
app_id=$3

if [[ $folder != /* ]]; then
  echo "The folder must be an absolute path: $folder" >&2
  exit 1
fi
if [[ $folder =~ [[:cntrl:]%] ]] || ! printf '%s' "$folder" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
  echo "A desktop entry cannot name this folder (it must be UTF-8 without control characters or %): $folder" >&2
  exit 1
fi

# A string value: a backslash is written as two. The path starts with "/", so no leading
# space needs escaping.
string_value() {
  printf '%s' "${1//\\/\\\\}"
}

# The Exec argument: quoted whole, with ", `, $ and \ escaped inside the quotes; the result
# is then written as a string value, which doubles the backslashes again.
exec_argument() {
  local argument=$1
  argument=${argument//\\/\\\\}
  argument=${argument//\"/\\\"}
  argument=${argument//\`/\\\`}
  argument=${argument//\$/\\\$}
  printf '"%s"' "${argument//\\/\\\\}"
}

# StartupWMClass is the main window's class, so a dock on X11 files the window under this
# entry; on Wayland the entry's name is the window's app id.
executable=$folder/Project1
cat <<ENTRY
[Desktop Entry]
Type=Application
Version=1.4
Name=Project1
Comment=Pokazuje po kolei strony z listy linki.ini
Icon=linkwalker-project1
TryExec=$(string_value "$executable")
Exec=$(exec_argument "$executable")
Path=$(string_value "$folder")
Terminal=false
StartupNotify=true
StartupWMClass=$app_id
Categories=Network;
X-LinkWalker-Version=$version
ENTRY
