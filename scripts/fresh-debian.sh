#!/usr/bin/env bash
# Tries the test command as a new user would, on a fresh minimal Debian 12: makes a root with
# mmdebstrap (minbase, git and ca-certificates, from this machine's apt sources), clones this
# repository's HEAD into it, and enters it with pivot_root in a private mount namespace (the
# web sandbox does not start in a plain chroot) to run `setup.sh tests` with the network and
# then `test.sh` with loopback only, so that its X servers and page servers are its own.
# Prints each phase's result and time, the packages installed and apt's download size.
#   bash scripts/fresh-debian.sh [--keep] [FOLDER]
# FOLDER is where the root is made, a new folder under /var/tmp unless told; it is removed at
# the end unless --keep. Needs root (or sudo), the package registry and some minutes; the
# build and the tests use every core this script may run on (taskset -c 0-7 limits them).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -- "$0" "$@"
fi
keep=false
if [ "${1:-}" = --keep ]; then
  keep=true
  shift
fi
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
for tool in mmdebstrap unshare pivot_root ip; do
  command -v "$tool" >/dev/null || {
    echo "fresh-debian: $tool not found: apt-get install mmdebstrap util-linux iproute2" >&2
    exit 1
  }
done

root=${1:-$(mktemp -d /var/tmp/fresh-debian.XXXXXX)}
mkdir -p "$root"
root=$(cd "$root" && pwd)
logs=$(mktemp -d /var/tmp/fresh-debian-logs.XXXXXX)
cleanup() {
  if ! $keep; then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

# This machine's apt sources, as files mmdebstrap copies into the root.
sources=()
[ -s /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && sources+=("$file")
done

results=()
note() {
  results+=("$1")
  echo "fresh-debian: $1"
}
packages_in_root() {
  chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'
}

# inside NETWORK COMMAND: runs COMMAND with bash in the root, entered with pivot_root in a
# mount namespace of its own; NETWORK "loopback" gives it a network namespace with only lo.
inside() {
  local network=$1 command=$2 unshare_options=(--mount --propagation private --fork)
  [ "$network" = loopback ] && unshare_options+=(--net)
  unshare "${unshare_options[@]}" bash -s "$root" "$network" "$command" <<'ENTER'
set -euo pipefail
root=$1 network=$2 command=$3
[ "$network" = loopback ] && ip link set lo up
mount --bind "$root" "$root"  # pivot_root wants the new root to be a mount point
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cd "$root"
mkdir -p .old-root
pivot_root . .old-root
umount -l /.old-root
rmdir /.old-root
cd /root/Project1
exec env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
  bash -c "$command"
ENTER
}

# phase NAME LOG COMMAND...: runs COMMAND, its output to LOG and the terminal; notes its result
# and time, and returns its exit code.
phase() {
  local name=$1 log=$2 started status=0
  shift 2
  started=$(date +%s)
  "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
  local result=ok
  [ "$status" -ne 0 ] && result="failed (exit $status)"
  note "$name: $result in $(($(date +%s) - started)) s"
  return "$status"
}

phase "mmdebstrap --variant=minbase --include=git,ca-certificates bookworm" "$logs/mmdebstrap.log" \
  mmdebstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "${sources[@]}"
note "packages in the fresh root: $(packages_in_root)"
git clone -q --no-local "$repository" "$root/root/Project1"
note "cloned $(git -C "$root/root/Project1" log --oneline -1)"

before=$(packages_in_root)
phase "setup.sh tests, with the network" "$logs/setup.log" inside network "bash scripts/setup.sh tests" ||
  exit 1
after=$(packages_in_root)
download=$(grep -oE 'Need to get [0-9.,]+ [kMG]?B' "$logs/setup.log" | tail -1 | sed 's/Need to get //')
note "setup.sh tests installed $((after - before)) packages ($after in all), apt's download ${download:-nothing}"

status=0
phase "test.sh, loopback only" "$logs/test.log" inside loopback "bash scripts/test.sh" || status=$?
grep -E '^[0-9]+% tests passed|^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Exception|Not Run)' \
  "$logs/test.log" | while read -r line; do echo "fresh-debian:   $line"; done || true

echo
echo "fresh-debian: the logs are in $logs"
$keep && echo "fresh-debian: the root is kept in $root"
printf 'fresh-debian: %s\n' "${results[@]}"
exit "$status"
