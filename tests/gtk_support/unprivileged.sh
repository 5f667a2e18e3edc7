#!/bin/sh
# unprivileged.sh COMMAND...: runs COMMAND as a user that is not root, for what root is not
# held to (the process limit). As root, it runs as uid 64123, which no account names, with
# no groups, so that no other process of the machine counts against that user's limit.
# Exits 77 (skipped) when that cannot be.
set -u
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
uid=64123
if ! command -v setpriv >/dev/null; then
  echo "skipped: setpriv (package util-linux) is missing"
  exit 77
fi
run_as="setpriv --reuid=$uid --regid=$uid --clear-groups --"
if ! $run_as test -x "$1"; then
  echo "skipped: uid $uid may not run $1 here"
  exit 77
fi
# shellcheck disable=SC2086 # the command's words
exec $run_as "$@"
