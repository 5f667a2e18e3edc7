#!/usr/bin/env bash
# Installs the Debian 12 packages one path needs, and skips apt when all are present.
#   setup.sh program [NAME...]   building and running the program (run.sh, install.sh)
#   setup.sh tests [NAME...]     the program's and every test's, fuzz check's and benchmark's
#   setup.sh --list PATH         prints the names PATH installs, one a line
# NAMEs are installed too (the benchmarks add gnuplot-nox). Packages come through sudo when
# the user is not root; without sudo the script prints the command to run as root and stops.
set -euo pipefail

# Building the program, and what it needs at run time beyond the libraries' own dependencies:
# the web process sandbox, the certificates HTTPS pages are checked against, the loader GTK
# draws SVG icons with, and the accessibility bus screen readers reach the program through
# (the session bus starts it from at-spi2-core's service; the libraries only recommend it).
program_packages=(
  build-essential cmake pkg-config
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev
  bubblewrap xdg-dbus-proxy ca-certificates librsvg2-common at-spi2-core
)
# GoogleTest and Google Benchmark, clang for the fuzz targets, clang-format and clang-tidy for
# the lint checks, Xvfb and the user's hands and eyes for the GUI tests, the desktop entry's
# validator and launcher (gio), the locale sources localedef makes an 8-bit locale from, a
# session bus, and a Wayland compositor that runs without a screen.
test_packages=(
  libx11-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool x11-utils imagemagick python3 fonts-dejavu-core desktop-file-utils libglib2.0-bin
  locales dbus-daemon weston
)

usage() {
  echo "usage: $0 program|tests [PACKAGE...]  or  $0 --list program|tests" >&2
  exit 2
}

packages_of() {
  case $1 in
    program) packages=("${program_packages[@]}") ;;
    tests) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
    *) usage ;;
  esac
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

root_command() {
  echo "apt-get update && apt-get install -y --no-install-recommends $*"
}

stop_for_root() {
  echo "Missing packages: $*" >&2
  echo "Run this as root, then start the script again:" >&2
  echo "  $(root_command "$@")" >&2
  exit 1
}

[ $# -ge 1 ] || usage
if [ "$1" = --list ]; then
  [ $# -eq 2 ] || usage
  packages_of "$2"
  printf '%s\n' "${packages[@]}"
  exit 0
fi
packages_of "$1"
shift
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || stop_for_root "${missing[@]}"
  as_root=(sudo "${as_root[@]}")
fi
echo "Installing: ${missing[*]}"
if ! { "${as_root[@]}" apt-get update -q &&
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; }; then
  [ "$(id -u)" -ne 0 ] && stop_for_root "${missing[@]}"
  exit 1
fi
