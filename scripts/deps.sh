#!/usr/bin/env bash
# Makes sure this machine has what the build and the tests need.
#
# Each need is checked the way the build finds it (a command, a pkg-config
# module or a CMake package, a font file), not by asking the package manager,
# so the check takes a moment when everything is there, and a machine that has
# the libraries from elsewhere (built by hand, another distribution) passes.
# What is missing is installed with apt-get when run as root on Debian;
# otherwise the script names it, with the command that would install it.
#
#   scripts/deps.sh [--with-test-tools | --with-fuzz | --with-format]
set -euo pipefail

missing=()   # what is missing, as the messages name it
packages=()  # the Debian packages that bring it

# need WHAT PACKAGE CHECK...: runs the check, notes WHAT when it fails.
need() {
  local what=$1 package=$2
  shift 2
  if ! "$@" >/dev/null 2>&1; then
    missing+=("$what")
    packages+=("$package")
  fi
}

command_exists() { command -v "$1"; }

# A library as CMake's find_package sees it: its pkg-config module, or a
# package configuration file in one of the usual prefixes.
library() {
  local module=$1 config=$2
  if command -v pkg-config >/dev/null && pkg-config --exists "$module"; then return 0; fi
  local prefix
  local prefixes=${CMAKE_PREFIX_PATH:-}
  for prefix in ${prefixes//:/ } /usr/local /usr /opt/local; do
    compgen -G "$prefix/lib/cmake/$config/*onfig.cmake" || compgen -G "$prefix/lib/*/cmake/$config/*onfig.cmake" ||
      compgen -G "$prefix/share/cmake/$config/*onfig.cmake" && return 0
  done
  return 1
}

# The game's font, where the engine looks for it.
font() {
  local dir
  for dir in /usr/share/fonts/truetype/lato /usr/share/fonts/lato /usr/share/fonts/TTF /usr/local/share/fonts \
    /usr/share/fonts/truetype; do
    [ -f "$dir/$1" ] && return 0
  done
  return 1
}

need "a C++ compiler (c++)" build-essential command_exists c++
need "make" build-essential command_exists make
need "cmake" cmake command_exists cmake
need "pkg-config" pkg-config command_exists pkg-config
need "SDL2" libsdl2-dev library sdl2 SDL2
need "SDL2_image" libsdl2-image-dev library SDL2_image SDL2_image
need "SDL2_mixer" libsdl2-mixer-dev library SDL2_mixer SDL2_mixer
need "SDL2_ttf" libsdl2-ttf-dev library SDL2_ttf SDL2_ttf
need "zstd" libzstd-dev library libzstd zstd
need "GoogleTest" libgtest-dev library gtest GTest
need "Google Benchmark" libbenchmark-dev library benchmark benchmark
need "the Lato font (Lato-Black.ttf)" fonts-lato font Lato-Black.ttf
need "rsvg-convert" librsvg2-bin command_exists rsvg-convert
need "ImageMagick (montage)" imagemagick command_exists montage
case "${1:-}" in
  --with-test-tools)
    need "xvfb-run" xvfb command_exists xvfb-run
    need "xauth" xauth command_exists xauth
    need "sox" sox command_exists sox
    ;;
  --with-fuzz) need "clang++" clang command_exists clang++ ;;
  --with-format) need "clang-format" clang-format command_exists clang-format ;;
  "") ;;
  *)
    echo "usage: $0 [--with-test-tools | --with-fuzz | --with-format]" >&2
    exit 2
    ;;
esac

[ ${#missing[@]} -eq 0 ] && exit 0

mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
echo "Missing: $(IFS=,; echo "${missing[*]}" | sed 's/,/, /g')" >&2
if ! command -v apt-get >/dev/null; then
  echo "Install them with this system's package manager (on Debian: apt-get install ${packages[*]})." >&2
  exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Run:" >&2
  echo "  sudo apt-get install ${packages[*]}" >&2
  exit 1
fi
echo "Installing: ${packages[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${packages[@]}"
