#!/bin/sh
# switchable_sandbox.sh COMMAND...: runs COMMAND in a mount namespace of its own where
# /usr/bin/bwrap fails, as bubblewrap does without user namespaces, while the file named by
# LINKWALKER_SANDBOX_FAILS_WHILE (set for COMMAND) exists, and is the real bubblewrap
# otherwise. Exits 77 (skipped) when no such namespace can be made here.
set -u
bubblewrap=/usr/bin/bwrap
folder=$(mktemp -d "${TMPDIR:-/tmp}/switchable-bwrap.XXXXXX") || exit 77
trap 'rm -rf "$folder"' EXIT
cp "$bubblewrap" "$folder/real-bwrap" || exit 77
LINKWALKER_SANDBOX_FAILS_WHILE=$folder/failing
export LINKWALKER_SANDBOX_FAILS_WHILE
cat >"$folder/bwrap" <<EOS
#!/bin/sh
if [ -e "$folder/failing" ]; then
  echo "bwrap: Creating new namespace failed: Operation not permitted" >&2
  exit 1
fi
exec "$folder/real-bwrap" "\$@"
EOS
chmod 755 "$folder/bwrap"

# In the namespace: $0 is the switchable program, "$@" what runs with it in bubblewrap's place.
bind_and_run="mount --bind \"\$0\" $bubblewrap && exec \"\$@\""
own_mounts="--mount --propagation private"
if [ "$(id -u)" != 0 ]; then
  own_mounts="--map-root-user $own_mounts"
fi
# shellcheck disable=SC2086 # the options are words
if ! unshare $own_mounts sh -c "$bind_and_run" "$folder/bwrap" "$bubblewrap" --ro-bind / / true 2>/dev/null; then
  echo "skipped: no mount namespace with a switchable $bubblewrap can be made here"
  exit 77
fi
# shellcheck disable=SC2086
unshare $own_mounts sh -c "$bind_and_run" "$folder/bwrap" "$@"
