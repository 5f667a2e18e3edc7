# shellcheck shell=bash
# Sourced by the scripts that build in the source tree: run through sudo by the user the
# tree belongs to, root would leave a build that user cannot change, and the next run as
# that user would fail on it. Root's own runs (CI's, or in a root-owned tree) go on.
#   refuse_sudo TREE SCRIPT WHAT   the source tree, SCRIPT's name, what it would do as root
refuse_sudo() {
  local tree=$1 script=$2 what=$3
  if [ "$(id -u)" -ne 0 ] || [ -z "${SUDO_UID:-}" ] || [ "$SUDO_UID" = 0 ]; then
    return 0
  fi
  [ "$(stat -c %u -- "$tree")" = "$SUDO_UID" ] || return 0
  echo "Run it as yourself, without sudo: bash scripts/$script" >&2
  echo "Through sudo it would $what as root in $tree, leaving files you cannot change." >&2
  echo "It asks for sudo itself when it installs packages." >&2
  exit 1
}
