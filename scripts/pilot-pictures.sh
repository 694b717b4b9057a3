#!/usr/bin/env bash
# Draws the pictures of the pilots' guide (platform/win32/Tarnwick-pictures/) with the stand-in's
# `tarnwick render`, each with one setting of Checklist\Tarnwick.cfg switched on, on the shipped
# spccheck.txt. Run it after a build when the frame or a setting changes, and look at each
# picture before committing it.
# Usage: scripts/pilot-pictures.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/tarnwick
out=$root/platform/win32/Tarnwick-pictures
if [[ ! -x $program ]]; then
  echo "pilot-pictures.sh: no $program; build first (cmake --build --preset default)" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT

# render_with SETTINGS PICTURE ACTION...: one picture with a settings file of those lines.
render_with() {
  local settings=$1 picture=$2
  shift 2
  printf '%b' "$settings" >"$work/Tarnwick.cfg"
  "$program" render --dir "$build" --settings "$work/Tarnwick.cfg" --scale 2 \
    -o "$out/$picture" "$@"
}

checks() { for _ in $(seq "$1"); do echo key:0:check; done; }

# shellcheck disable=SC2046 # each check is an action of its own
render_with 'NextItem = marked\r\n' next-item.png $(checks 3)
# shellcheck disable=SC2046
render_with 'Undo = on\r\n' undo.png $(checks 4) key:0:undo
# shellcheck disable=SC2046
render_with 'Complete = shown\r\n' complete.png $(checks 21) redraw:0 redraw:0
# A saved flight loaded again: the display opens where the pilot left it.
# shellcheck disable=SC2046
render_with 'KeepPlace = on\r\n' keep-place.png key:0:next $(checks 5) save:"$work/flight.scn"
"$program" render --dir "$build" --settings "$work/Tarnwick.cfg" --scale 2 \
  -o "$out/keep-place.png" restore:"$work/flight.scn" redraw:0
echo "pilot-pictures.sh: drew $(ls "$out" | wc -l) pictures in $out"
