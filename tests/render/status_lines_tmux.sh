#!/usr/bin/env bash
# `tarnwick run` in a detached tmux of 80 x 24, the smallest terminal the README promises: with
# --watch the watched file's summary and its first warning, with its line, stand beside the
# display while the key help keeps its line; the status lines say where the pilot stands and when
# the checklist is complete; a load that finds no file names the checklists the folder does hold
# and the one meant; Ctrl-C ends the program as SIGINT does.
# Usage: status_lines_tmux.sh PROGRAM DIR (DIR holds the Checklist/ folder the load prompt reads).
# Exits 77 (skipped) without tmux.
set -euo pipefail
program=$1
folder=$2

pane=pilot
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"
file="$work/deorbit.txt"
# A status line that names the build's folder is cut at the pane's edge when the build lies deep:
# what is expected of it is what 80 columns show of it (the last one kept free).
fitted() { printf '%.79s' "$1"; }

# One section of two items; line 11 names a text colour the table does not hold.
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______________________________\r\nDEORBIT\r\n\r\n' >"$file"
printf 'Attitude retrograde\r\n*XYNRThrottle to zero' >>"$file"

tmux_ new-session -d -s pilot -x 80 -y 24 \
  "cd / && '$program' run --dir '$folder' --checklist '$file' --watch; echo \"tarnwick-exit-\$?\"; sleep 30"

expect "DEORBIT"
# Beside the display, in lines of 31 columns.
expect "check deorbit.txt: 0 errors, 1"
expect "11:2: warning: text colour"
expect "q quit"
expect "$(fitted "the load prompt (L) reads $folder/Checklist/")"
expect "section 1 of 1, page 1 of 1, 0 of 2 items checked"

keys "]"
expect "section 1 of 1, page 1 of 1, 1 of 2 items checked"
keys "]"
expect "section 1 of 1, page 1 of 1, 2 of 2 items checked; checklist complete"

# A name without its .txt: the one meant, and what the folder holds, closest first.
keys "L"
expect "Load Checklist:"
expect "$(fitted "the load prompt (L) reads $folder/Checklist/")"
keys "systems" Enter
expect "$(fitted "not loaded (missing): $folder/Checklist/systems")"
expect "type systems.txt (with .txt); Checklist/ holds systems.txt,"
keys "L"
expect "Load Checklist:"
keys "systems.txt" Enter
expect "loaded 'systems.txt'"
expect "section 1 of 4, page 1 of 1, 0 of"

keys C-c
expect "tarnwick-exit-130"
tmux_ kill-session -t pilot

# A folder whose Checklist/ is missing is said to be so, not to hold nothing; a name in a folder
# that does hold one is shown without the controls it holds, which would clear the screen.
host="$work/host"
mkdir -p "$host"
tmux_ new-session -d -s pilot -x 80 -y 24 \
  "cd / && '$program' run --dir '$host'; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "no checklist loaded"
keys "L"
expect "Load Checklist:"
keys "x" Enter
expect "Checklist/ cannot be listed: No such file or directory"
mkdir "$host/Checklist"
cp "$file" "$host/Checklist/$(printf 'evil\033[2J.txt')"
keys "L"
expect "Load Checklist:"
keys "evi" Enter
expect "Checklist/ holds evil?[2J.txt"
expect "no checklist loaded"
keys "q"
expect "tarnwick-exit-0"
echo "passed"
