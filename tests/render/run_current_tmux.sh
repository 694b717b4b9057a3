#!/usr/bin/env bash
# `tarnwick run --host current` in a detached tmux of 80 x 24: today's host redraws only on its
# schedule, here every 10 s, and on its next frame once the display asks for it. A check, a
# section change, a button and a load must each show at once, long before the next scheduled
# redraw. Exits 77 (skipped) without tmux.
# Usage: run_current_tmux.sh PROGRAM DIR (DIR holds the Checklist/ folder the load prompt reads)
set -euo pipefail
program=$1
folder=$2

pane=pilot
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"

# Fails unless the screen shows `text` within two seconds of the keys: a fifth of the schedule.
shown_at_once() {
  local text=$1
  shift
  local sent_at
  sent_at=$(date +%s%N)
  keys "$@"
  expect_within "$text" 100
  local waited_ms=$((($(date +%s%N) - sent_at) / 1000000))
  if ((waited_ms > 2000)); then
    fail "'$text' came ${waited_ms} ms after the keys $*, not on the next frame"
  fi
  echo "'$text' shown ${waited_ms} ms after the keys $*"
}

tmux_ new-session -d -s pilot -x 80 -y 24 \
  "'$program' run --dir '$folder' --host current --refresh 10; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "PRE-LAUNCH"
# The first scheduled redraw after the start is 10 s away: every change below is the display's
# own request.
shown_at_once "CreOK!" "]"
shown_at_once "LAUNCH AND ASCENT" "="
shown_at_once "ORBIT INSERTION" F1
keys "L"
expect "Load Checklist:"
keys "systems.txt"
expect "[systems.txt"
shown_at_once "ELECTRICAL POWER" Enter
keys "q"
expect "tarnwick-exit-0"
