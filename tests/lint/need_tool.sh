# Sourced by the lint checks. need TOOL PACKAGE: when TOOL is not on the PATH, says so in one
# line naming the Debian package that brings it, and fails.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$(basename "$0"): $1 not found: install the Debian package $2 (bash scripts/setup.sh tests does)" >&2
  exit 1
}
