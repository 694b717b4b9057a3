#!/usr/bin/env bash
# Drives `tarnwick run` in a detached tmux of 80 x 24, as a pilot would: check a page of items and
# see the next page come with the host's timed redraw, change section, load another checklist
# through the prompt, and fail to load two, quit. Exits 77 (skipped) without tmux.
# Usage: run_in_tmux.sh PROGRAM [DIR]; without DIR the program finds its shipped checklists
# itself, and it is started from / to show that it needs no particular current folder.
set -euo pipefail
program=$1
folder=${2:-}
dir_option=""
if [[ -n $folder ]]; then
  dir_option="--dir '$folder'"
fi

pane=pilot
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"

tmux_ new-session -d -s pilot -x 80 -y 24 \
  "cd / && '$program' run $dir_option; echo \"tarnwick-exit-\$?\"; sleep 30"

expect "PRE-LAUNCH"
expect "Tarnwick V2.0"
expect "NXT"
expect "LOD"
keys "]"
expect "CreOK!"
keys "]"
expect "HatOK!"
expect "key ] (27)"
# The 14th check completes the page; the redraw after the key shows it complete, and the host's
# next timed redraw (every second by default), with no key, shows the next page.
for _ in $(seq 12); do
  keys "]"
done
expect "NavOK!"
checked_at=$(date +%s%N)
expect "Cabin pressure holding"
waited_ms=$((($(date +%s%N) - checked_at) / 1000000))
if ((waited_ms > 2500)); then
  echo "FAILED: the next page came ${waited_ms} ms after the last check, more than two redraws"
  exit 1
fi
keys "="
expect "LAUNCH AND ASCENT"
if screen | grep -qF "OK!ift"; then
  echo "FAILED: the new section starts with a checked item"
  screen
  exit 1
fi
keys "L"
expect "Load Checklist:"
keys "systems.txt"
expect "[systems.txt"
keys Enter
expect "loaded 'systems.txt'"
expect "ELECTRICAL POWER"
# A name that is not there: the prompt answers false and the checklist stays.
keys "l"
expect "Load Checklist:"
keys "nothing.txt" Enter
expect "not loaded (missing): Checklist/nothing.txt"
expect "Checklist/ holds docking.txt, spccheck.txt, systems.txt"
expect "ELECTRICAL POWER"
# A name longer than the module takes is refused before any file is looked for.
keys "l"
expect "Load Checklist:"
keys "$(printf 'n%.0s' $(seq 51))" Enter
expect "not loaded (name longer than 50 characters)"
# Escape cancels the prompt without loading.
keys "L"
expect "Load Checklist:"
keys "docking.txt" Escape
expect "load cancelled"
expect "ELECTRICAL POWER"
# F1 presses button 0, NXT.
keys F1
expect "LIFE SUPPORT"
keys "q"
expect "tarnwick-exit-0"
echo "passed"
