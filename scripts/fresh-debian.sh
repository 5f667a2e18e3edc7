#!/usr/bin/env bash
# Tries the README's commands as a new user would, on a fresh minimal Debian 12: makes a root
# with mmdebstrap (minbase, git, ca-certificates and sudo, from this machine's apt sources),
# clones this repository's HEAD into it, and enters it with pivot_root in a private mount
# namespace (the web sandbox does not start in a plain chroot). What needs the package
# registry runs with the network; the rest with loopback only, so that its X servers, page
# servers and the program's pages stay on the machine.
#   bash scripts/fresh-debian.sh [--keep] [--root] [FOLDER]
# By default as the user jan, who may use sudo, in a clone of their own: run.sh (without a
# desktop it builds and says so), run.sh through sudo (refused, nothing of root's left),
# run.sh on a display (the walk starts; SIGTERM stores the position), setup.sh tests, test.sh,
# the program on a display with a session bus (the accessibility bus answers), install.sh and
# its uninstall; then the clone must hold nothing git does not track but build folders.
# --root: as CI does, setup.sh tests and test.sh as root.
# Prints each phase's result and time, the packages installed and apt's download size.
# FOLDER is where the root is made, a new folder under /var/tmp unless told; it is removed at
# the end unless --keep. Needs root (or sudo), Xvfb (but for --root), the package registry and
# some minutes; the build and the tests use every core this script may run on (taskset -c 0-7
# limits them).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -- "$0" "$@"
fi
keep=false
as_root=false
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=true; shift ;;
    --root) as_root=true; shift ;;
    *) break ;;
  esac
done
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
tools=(mmdebstrap unshare pivot_root ip)
$as_root || tools+=(Xvfb)  # the display the user's runs show the program on
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || {
    echo "fresh-debian: $tool not found: apt-get install mmdebstrap util-linux iproute2 xvfb" >&2
    exit 1
  }
done

root=${1:-$(mktemp -d /var/tmp/fresh-debian.XXXXXX)}
mkdir -p "$root"
root=$(cd "$root" && pwd)
logs=$(mktemp -d /var/tmp/fresh-debian-logs.XXXXXX)
display_server=
cleanup() {
  if [ -n "$display_server" ]; then
    kill "$display_server" 2>/dev/null || true
  fi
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
failed=0
note() {
  results+=("$1")
  echo "fresh-debian: $1"
}
# check WHAT COMMAND...: notes whether COMMAND holds; a check that fails fails the run.
check() {
  local what=$1
  shift
  if "$@"; then
    note "  holds: $what"
  else
    note "  FAILS: $what"
    failed=1
  fi
}
packages_in_root() {
  chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'
}

user=root
home=/root
display=
own_display=

# inside NETWORK COMMAND: runs COMMAND with bash as $user in the clone in $home, in the root
# entered with pivot_root in a mount namespace of its own; NETWORK "loopback" gives it a
# network namespace with only lo. With $display set (":N"), the X server of this machine's
# that has that display is reachable there, through its socket alone: the X servers the tests
# start in the root keep to the root's own socket folder.
inside() {
  local network=$1 command=$2 unshare_options=(--mount --propagation private --fork)
  [ "$network" = loopback ] && unshare_options+=(--net)
  unshare "${unshare_options[@]}" bash -s "$root" "$network" "$user" "$home" "$display" "$command" <<'ENTER'
set -euo pipefail
root=$1 network=$2 user=$3 home=$4 display=$5 command=$6
[ "$network" = loopback ] && ip link set lo up
mount --bind "$root" "$root"  # pivot_root wants the new root to be a mount point
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
if [ -n "$display" ]; then
  socket=/tmp/.X11-unix/X${display#:}
  mkdir -p "$root/tmp/.X11-unix"
  touch "$root$socket"
  mount --bind "$socket" "$root$socket"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cd "$root"
mkdir -p .old-root
pivot_root . .old-root
umount -l /.old-root
rmdir /.old-root
environment=(HOME="$home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 TERM=dumb
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
[ -n "$display" ] && environment+=(DISPLAY="$display")
as_user=()
if [ "$user" != root ]; then
  # What a login gives a user: a runtime folder of their own.
  uid=$(id -u "$user")
  install -d -m 700 -o "$user" -g "$user" "/run/user/$uid"
  environment+=(XDG_RUNTIME_DIR="/run/user/$uid")
  as_user=(runuser -u "$user" --)
fi
cd "$home/Project1"
exec "${as_user[@]}" env -i "${environment[@]}" bash -c "$command"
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

# network_phase NAME LOG COMMAND: a phase with the network that installs packages; notes how
# many, and apt's download.
network_phase() {
  local name=$1 log=$2 before after download status=0
  before=$(packages_in_root)
  phase "$name, with the network" "$log" inside network "$3" || status=$?
  after=$(packages_in_root)
  download=$(grep -oE 'Need to get [0-9.,]+ [kMG]?B' "$log" | tail -1 | sed 's/Need to get //')
  note "  installed $((after - before)) packages ($after in all), apt's download ${download:-nothing}"
  return "$status"
}

# Starts an Xvfb of this machine's, for the phases that show the program.
start_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$number_file" >/dev/null 2>&1 &
  display_server=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  own_display=":$(tr -d '\n' <"$number_file")"
  rm -f "$number_file"
}

summary() {
  grep -E '^[0-9]+% tests passed|^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Exception|Not Run)' \
    "$1" | while read -r line; do echo "fresh-debian:   $line"; done || true
}

# The program started on the display, left to walk, then ended by SIGTERM as a logout ends it.
readonly walk_then_sigterm='bash scripts/run.sh & program=$!
while [ "$(readlink /proc/$program/exe)" != "$PWD/build/Project1" ] && kill -0 $program 2>/dev/null; do
  sleep 0.2
done
sleep 10
kill -TERM $program 2>/dev/null || true
wait $program'

test_as_root() {
  network_phase "setup.sh tests" "$logs/setup.log" "bash scripts/setup.sh tests" || exit 1
  local status=0
  phase "test.sh, loopback only" "$logs/test.log" inside loopback "bash scripts/test.sh" || status=$?
  summary "$logs/test.log"
  [ "$status" -eq 0 ] || failed=1
}

clone_holds_only_builds() {
  local extra
  extra=$(inside loopback "git status --ignored --porcelain" | grep -vE '^!! build[^/]*/$' || true)
  [ -z "$extra" ] || printf 'fresh-debian:     left in the clone: %s\n' "$extra" >&2
  [ -z "$extra" ]
}

test_as_user() {
  local clone=$root$home/Project1 status
  status=0
  network_phase "run.sh as $user (no desktop)" "$logs/run.log" "bash scripts/run.sh" || status=$?
  check "it built the program and ended saying there is no desktop" \
    test "$status" -eq 1 -a -x "$clone/build/Project1" -a -n "$(grep -l 'no graphical desktop' "$logs/run.log")"

  status=0
  phase "sudo bash scripts/run.sh as $user" "$logs/run-sudo.log" inside loopback "sudo bash scripts/run.sh" ||
    status=$?
  check "it was refused, saying to run it without sudo" \
    test "$status" -eq 1 -a -n "$(grep -l 'without sudo' "$logs/run-sudo.log")"
  check "nothing in the clone is root's" test -z "$(find "$clone" -uid 0 -print -quit)"

  start_display
  status=0
  display=$own_display
  phase "run.sh as $user on a display, loopback only" "$logs/run-display.log" inside loopback \
    "$walk_then_sigterm" || status=$?
  display=
  check "the walk ran and SIGTERM stored its position" \
    test "$status" -eq 0 -a -n "$(grep -lE '^ostatni=[1-9]' "$clone/build/linki.ini")"

  network_phase "setup.sh tests as $user" "$logs/setup.log" "bash scripts/setup.sh tests" || exit 1
  status=0
  phase "test.sh as $user, loopback only" "$logs/test.log" inside loopback "bash scripts/test.sh" || status=$?
  summary "$logs/test.log"
  [ "$status" -eq 0 ] || failed=1

  status=0
  display=$own_display
  phase "the program with a session bus" "$logs/bus.log" inside loopback \
    "dbus-run-session -- bash -c '$walk_then_sigterm'" || status=$?
  display=
  check "it ran and no page process missed the accessibility bus" \
    test "$status" -eq 0 -a -z "$(grep -l 'a11y bus' "$logs/bus.log")"

  status=0
  phase "install.sh as $user, loopback only" "$logs/install.log" inside loopback "bash scripts/install.sh" ||
    status=$?
  local entry=$root$home/.local/share/applications/org.linkwalker.Project1.desktop
  check "it installed into ~/Programs/Project1 with the example list, and the menu starts it there" \
    test "$status" -eq 0 -a -x "$root$home/Programs/Project1/Project1" -a -f "$root$home/Programs/Project1/linki.ini" \
    -a -n "$(grep -lx "Path=$home/Programs/Project1" "$entry")"
  phase "install.sh --uninstall as $user" "$logs/uninstall.log" inside loopback "bash scripts/install.sh --uninstall" ||
    failed=1
  check "the list stayed, the program and the entry went" \
    test -f "$root$home/Programs/Project1/linki.ini" -a ! -e "$root$home/Programs/Project1/Project1" -a ! -e "$entry"

  check "the clone holds nothing git does not track but build folders" clone_holds_only_builds
}

phase "mmdebstrap --variant=minbase --include=git,ca-certificates,sudo bookworm" "$logs/mmdebstrap.log" \
  mmdebstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$root" "${sources[@]}"
note "packages in the fresh root: $(packages_in_root)"

if ! $as_root; then
  user=jan
  home=/home/$user
  chroot "$root" useradd --create-home --shell /bin/bash --groups sudo "$user"
  # Unattended, sudo cannot ask for the password a user would type.
  echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 440 "$root/etc/sudoers.d/$user"
fi
git clone -q --no-local "$repository" "$root$home/Project1"
note "cloned $(git -C "$root$home/Project1" log --oneline -1) as $user"
chroot "$root" chown -R "$user:" "$home/Project1"

if $as_root; then
  test_as_root
else
  test_as_user
fi

echo
echo "fresh-debian: the logs are in $logs"
$keep && echo "fresh-debian: the root is kept in $root"
printf 'fresh-debian: %s\n' "${results[@]}"
exit "$failed"
