#!/bin/sh
# without_sandbox.sh COMMAND...: runs COMMAND where WebKit's sandbox cannot start, without
# changing this machine: in a mount namespace of its own where /usr/bin/bwrap is a program
# that fails as bubblewrap does without user namespaces. Exits 77 (skipped) when no such
# namespace can be made here.
set -u
bubblewrap=/usr/bin/bwrap
failing=$(mktemp "${TMPDIR:-/tmp}/bwrap-that-fails.XXXXXX") || exit 77
trap 'rm -f "$failing"' EXIT
printf '#!/bin/sh\necho "bwrap: Creating new namespace failed: Operation not permitted" >&2\nexit 1\n' >"$failing"
chmod 755 "$failing"

# In the namespace: $0 is the failing program, "$@" what runs with it in bubblewrap's place.
bind_and_run="mount --bind \"\$0\" $bubblewrap && exec \"\$@\""
own_mounts="--mount --propagation private"
if [ "$(id -u)" != 0 ]; then
  own_mounts="--map-root-user $own_mounts"
fi
# shellcheck disable=SC2086 # the options are words
if ! unshare $own_mounts sh -c "$bind_and_run" "$failing" sh -c "! $bubblewrap --version" 2>/dev/null; then
  echo "skipped: no mount namespace with a failing $bubblewrap can be made here"
  exit 77
fi
# shellcheck disable=SC2086
unshare $own_mounts sh -c "$bind_and_run" "$failing" "$@"
