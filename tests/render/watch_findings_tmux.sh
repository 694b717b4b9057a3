#!/usr/bin/env bash
# `tarnwick run --watch` on a file with far more findings than the screen holds, in a detached
# tmux of 80 x 24 (the findings beside the display) and of 100 x 30 (under the status lines):
# PgDn and PgUp page through them until every one has been on the screen, the key help names the
# keys, and the module's own keys still reach the module.
# Usage: watch_findings_tmux.sh PROGRAM DIR (DIR holds the Checklist/ folder the load prompt
# reads). Exits 77 (skipped) without tmux.
set -euo pipefail
program=$1
folder=$2

pane=author
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"
file="$work/busy.txt"

refute() {
  if screen | grep -qF -- "$1"; then
    fail "the screen shows '$1':"
  fi
}

# Twelve items whose findings differ: a tab, a colour code no table holds, an empty item, each at
# its line, and check's summary first.
{
  printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______________________________\r\nBUSY\r\n\r\n'
  for n in 1 2 3 4; do
    printf 'Tab\there %s\r\n*XYNRcode %s\r\n\r\n' "$n" "$n"
  done
  printf 'Last item'
} >"$file"

# The findings of check as the panel words them, for their first and last.
first_finding="10: warning: tab at"
last_finding="21: warning: empty item"

page_through() {
  local size=$1
  tmux_ new-session -d -s author -x "${size%x*}" -y "${size#*x}" \
    "cd / && '$program' run --dir '$folder' --checklist '$file' --watch; echo \"tarnwick-exit-\$?\"; sleep 30"
  expect "BUSY"
  expect "PgUp/PgDn findings"
  expect "$first_finding"
  expect "more lines: PgDn"
  refute "lines above: PgUp"
  refute "$last_finding"
  # Page on until the last finding is in sight; every page shows what stands above it.
  for _ in $(seq 20); do
    if screen | grep -qF -- "$last_finding"; then
      break
    fi
    keys NPage
    expect "lines above: PgUp"
  done
  expect "$last_finding"
  refute "more lines: PgDn"
  # Further on, nothing moves: the last page stays.
  keys NPage
  expect "$last_finding"
  # And back to the top.
  for _ in $(seq 20); do
    if screen | grep -qF -- "$first_finding"; then
      break
    fi
    keys PPage
  done
  expect "$first_finding"
  refute "lines above: PgUp"
  # The module's keys are still the module's.
  keys "]"
  expect "1 of 13 items checked"
  keys q
  expect "tarnwick-exit-0"
  tmux_ kill-session -t author
}

page_through 80x24
page_through 100x30
echo "PASS"
