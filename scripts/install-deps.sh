#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tarnwick needs and that a machine lacks.
# Run as root (or through sudo). Installs nothing when everything is there already.
#   scripts/install-deps.sh           the build, the tests and the stand-in cockpit
#   scripts/install-deps.sh --wine    also Wine (32-bit), for the tests of the Windows module
set -euo pipefail

packages=(
  cmake g++ clang clang-14 lld llvm libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  libfreetype-dev libpng-dev libncurses-dev fonts-dejavu-core xfonts-base
  tmux pkg-config g++-mingw-w64-i686
)
with_wine=false
case "${1:-}" in
  --wine) with_wine=true ;;
  "") ;;
  -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
  *) echo "install-deps.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
esac

if $with_wine; then
  packages+=(wine wine32)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if $with_wine && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps.sh: all packages present"
  exit 0
fi
echo "install-deps.sh: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
echo "install-deps.sh: done"
