#!/bin/sh
# Creates the Wine prefix that every Windows test of one target shares, once per build (the first
# wineboot is slow). Exits 77, which CTest reports as skipped, when that target's Wine is not
# installed.
#   wine_prefix.sh WINE PREFIX ARCHITECTURE     (ARCHITECTURE win32 or win64, Wine's WINEARCH)
wine="$1"
prefix="$2"
architecture="$3"
if [ -z "$wine" ] || ! [ -x "$wine" ]; then
  echo "The Wine for $architecture programs is not installed, so the Windows tests are skipped." \
    "Install it with:" >&2
  echo "  scripts/install-deps.sh --wine" >&2
  exit 77
fi
mkdir -p "$prefix" || exit 1
unset DISPLAY
export WINEPREFIX="$prefix" WINEARCH="$architecture" WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree=d;mshtml=d"
if ! "$wine" wineboot --init; then
  echo "wineboot cannot set up the $architecture prefix $prefix (see scripts/install-deps.sh --wine)" >&2
  exit 1
fi
