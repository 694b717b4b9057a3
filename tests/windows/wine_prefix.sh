#!/bin/sh
# Creates the Wine prefix that every Windows test of one target shares, once per build (the first
# wineboot is slow), and with --end, after the last of those tests, stops the prefix's Wine server
# and removes the folder it keeps in $TMPDIR, so that a test run leaves nothing there. Exits 77,
# which CTest reports as skipped, when that target's Wine is not installed.
#   wine_prefix.sh WINE PREFIX ARCHITECTURE [--end]   (ARCHITECTURE win32 or win64, Wine's WINEARCH)
wine="$1"
prefix="$2"
architecture="$3"
if [ -z "$wine" ] || ! [ -x "$wine" ]; then
  echo "The Wine for $architecture programs is not installed, so the Windows tests are skipped." \
    "Install it with:" >&2
  echo "  scripts/install-deps.sh --wine" >&2
  exit 77
fi
unset DISPLAY
export WINEPREFIX="$prefix" WINEARCH="$architecture" WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree=d;mshtml=d"
# The locale the tests run Wine in (tests/support/program_run.cpp), whatever the caller's.
export LC_ALL=C.UTF-8

if [ "${4:-}" = --end ]; then
  [ -d "$prefix" ] || exit 0
  wineserver="$(dirname "$wine")/wineserver"
  [ -x "$wineserver" ] || wineserver=wineserver
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  # Debian's Wine names its server's folder (a mkdtemp name in $TMPDIR) in the prefix; Wine
  # elsewhere keeps it in /tmp/.wine-UID, which is not the tests' to remove.
  if [ -f "$prefix/wineserver" ]; then
    folder=$(cat "$prefix/wineserver")
    case "$folder" in
      wine-*) rm -rf "${TMPDIR:-/tmp}/$folder" || exit 1 ;;
    esac
  fi
  exit 0
fi

mkdir -p "$prefix" || exit 1
if ! "$wine" wineboot --init; then
  echo "wineboot cannot set up the $architecture prefix $prefix (see scripts/install-deps.sh --wine)" >&2
  exit 1
fi
