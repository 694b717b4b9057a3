#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tarnwick needs and that a machine lacks.
# Run it as yourself: every step that needs root goes through sudo when you are not root.
#   scripts/install-deps.sh           the build, the tests and the stand-in cockpit
#   scripts/install-deps.sh --wine    also Wine (32-bit and 64-bit), for the tests of the Windows
#                                     modules
# Installs nothing when everything is there already. A package manager busy elsewhere (another
# apt or dpkg holding its lock) is waited for, five minutes at most, tried again every
# INSTALL_DEPS_RETRY_SECONDS (5 unless set).
set -euo pipefail

packages=(
  cmake g++ clang clang-14 lld llvm libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  libfreetype-dev libpng-dev libncurses-dev fonts-dejavu-core xfonts-base
  fonts-liberation libcairo2-dev libssl-dev poppler-utils
  tmux pkg-config g++-mingw-w64-i686
)
usage() {
  cat <<'EOF_USAGE'
Usage: scripts/install-deps.sh [--wine | -h | --help]

Installs the Debian packages that building and testing Tarnwick needs and that this machine
lacks, and nothing when all of them are there.
  (no option)   the build, the tests and the stand-in cockpit
  --wine        also Wine for 32-bit and 64-bit programs (adding the i386 architecture), for the
                tests of the Windows modules
Run it as yourself: every step that needs root goes through sudo when you are not root; without
root or sudo it names the commands to have run as root. A package manager busy elsewhere (another
apt or dpkg holding its lock) is waited for, five minutes at most, and tried again every
INSTALL_DEPS_RETRY_SECONDS seconds (an environment variable; 5 unless set, fractions allowed).
Exit status: 0 everything is installed (or was already); 1 a step that needs root cannot run
(no root, no sudo) or failed; 2 an unknown option or a retry interval that is no positive number.
EOF_USAGE
}

with_wine=false
if [ $# -gt 1 ]; then
  echo "install-deps.sh: one option at most, not $# (see --help)" >&2
  exit 2
fi
case "${1:-}" in
  --wine) with_wine=true ;;
  "") ;;
  -h|--help) usage; exit 0 ;;
  *) echo "install-deps.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
esac

lock_wait_seconds=300
retry_seconds=${INSTALL_DEPS_RETRY_SECONDS:-5}
if ! [[ $retry_seconds =~ ^[0-9]*\.?[0-9]+$ && $retry_seconds =~ [1-9] ]]; then
  echo "install-deps.sh: INSTALL_DEPS_RETRY_SECONDS is '$retry_seconds', not a positive number" \
    "of seconds (see --help)" >&2
  exit 2
fi

say() { echo "install-deps.sh: $*"; }

# The privileged steps this run needs, filled in below.
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
need_i386=false
if $with_wine && ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=true
fi
# wine32 runs the 32-bit module and tools, wine64 the 64-bit module.
if $with_wine; then
  for package in wine wine32 wine64; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
fi

if [ ${#missing[@]} -eq 0 ] && ! $need_i386; then
  say "all packages present"
  exit 0
fi

# Root runs the steps itself; anyone else through sudo, which asks for the password if it must.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    say "these steps need root, and you are not root and have no sudo:" >&2
    $need_i386 && echo "    dpkg --add-architecture i386" >&2
    echo "    apt-get update && apt-get install ${missing[*]}" >&2
    say "run them as root (su -c '...'), or run this script as root, or ask who administers" \
      "this machine to install sudo or those packages" >&2
    exit 1
  fi
  as_root=(sudo)
fi

# Runs a privileged command; while another package manager holds the dpkg or apt lock, tries
# again every retry interval, until the lock wait has passed (by the clock, so that any interval
# keeps to it).
run_as_root() {
  local deadline=$((SECONDS + lock_wait_seconds)) told=false error
  error=$(mktemp)
  while ! "${as_root[@]}" "$@" 2>"$error"; do
    if ! grep -qi 'lock' "$error" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$error" >&2
      rm -f "$error"
      say "failed: ${as_root[*]} $*" >&2
      return 1
    fi
    $told || say "the package manager is busy; waiting for it (at most ${lock_wait_seconds} s)"
    told=true
    sleep "$retry_seconds"
  done
  rm -f "$error"
}

apt_options=(-o "DPkg::Lock::Timeout=$lock_wait_seconds" -qq)
if $need_i386; then
  say "adding the i386 architecture for the 32-bit Wine"
  run_as_root dpkg --add-architecture i386
fi
say "installing ${missing[*]}"
run_as_root apt-get "${apt_options[@]}" update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y "${missing[@]}" >/dev/null
say "done"
