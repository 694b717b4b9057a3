#!/usr/bin/env bash
# Drives `tarnwick run` with a settings file of Undo = on in a detached tmux of 80 x 24: the key
# help names the fifth button and its key, U and 5 uncheck the last checked item, and without the
# setting neither is there. Exits 77 (skipped) without tmux.
# Usage: run_undo_tmux.sh PROGRAM DIR
set -euo pipefail
program=$1
folder=$2

pane=pilot
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"

printf 'Undo = on\r\n' >"$work/Tarnwick.cfg"

tmux_ new-session -d -s pilot -x 80 -y 24 \
  "'$program' run --dir '$folder' --settings '$work/Tarnwick.cfg'; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "L LOD  U UND  F1-F4/1-5 buttons 0-4  q quit"
expect "UND"
keys "]" "]"
expect "HatOK!"
keys "u"
expect "key U (22)"
if screen | grep -qF "HatOK!"; then
  echo "FAILED: U left the second item checked"
  screen
  exit 1
fi
keys "5"
expect "button 4 UND"
if screen | grep -qF "CreOK!"; then
  echo "FAILED: button 4 left the first item checked"
  screen
  exit 1
fi
keys "q"
expect "tarnwick-exit-0"
tmux_ kill-session -t pilot

# Without the setting the key help is the plain one, and U does nothing.
tmux_ new-session -d -s pilot -x 80 -y 24 \
  "'$program' run --dir '$folder'; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "L LOD  F1-F4/1-4 buttons 0-3  q quit"
keys "u"
expect "key 'u' does nothing here"
keys "q"
expect "tarnwick-exit-0"
