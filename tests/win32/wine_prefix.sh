#!/bin/sh
# Creates the Wine prefix that every Windows test shares, once per build (the first wineboot is
# slow). Exits 77, which CTest reports as skipped, when Wine is not installed.
#   wine_prefix.sh WINE PREFIX
wine="$1"
prefix="$2"
if [ -z "$wine" ] || ! [ -x "$wine" ]; then
  echo "Wine is not installed, so the Windows tests are skipped. Install it with:" >&2
  echo "  dpkg --add-architecture i386 && apt-get update && apt-get install wine wine32" >&2
  exit 77
fi
mkdir -p "$prefix" || exit 1
unset DISPLAY
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"
if ! "$wine" wineboot --init; then
  echo "wineboot cannot set up the prefix $prefix (is wine32 installed?)" >&2
  exit 1
fi
