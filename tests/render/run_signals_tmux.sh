#!/usr/bin/env bash
# `tarnwick run` in a detached tmux under plain `sh`, which restores no terminal mode itself: each
# stop signal sent from outside must leave the pane off the alternate screen, with the cursor shown,
# wrapping on and the terminal's modes as they were, and end the program with 128 + the signal's
# number. Also the status line's words for a refused checklist, what a terminal too small for the
# display shows, and a message that ends the program (a picture folder that cannot be made) left
# readable on the restored screen.
# Usage: run_signals_tmux.sh PROGRAM CHECKLIST_FOLDER. Exits 77 (skipped) without tmux.
set -euo pipefail
program=$1
checklists=$2

pane=pilot
capture_options=-J  # wrapped lines joined
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"

mkdir -p "$work/host/Checklist"
cp "$checklists"/*.txt "$work/host/Checklist/"
printf 'one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nno marker here\r\n' >"$work/host/Checklist/plain.txt"
mkfifo "$work/host/Checklist/pipe.txt"

# The pane's script: note the terminal's modes, run, note them again.
cat >"$work/pane.sh" <<SCRIPT
stty -g >"$work/modes-before"
"$program" run --dir "$work/host" "\$@"
echo "tarnwick-exit-\$?"
stty -g >"$work/modes-after"
sleep 60
SCRIPT

# A session of its own keeps the server alive while the pilot's session is made anew for each case.
tmux_ new-session -d -s keeper "sleep 600"
# Usage: start_pane [OPTION...]; the pane is pane_columns x pane_rows (80 x 24 unless set; not
# COLUMNS and LINES, which the caller's shell may have exported).
start_pane() {
  rm -f "$work/modes-before" "$work/modes-after"
  tmux_ kill-session -t pilot >/dev/null 2>&1 || true
  tmux_ new-session -d -s pilot -x "${pane_columns:-80}" -y "${pane_rows:-24}" "sh '$work/pane.sh' $*"
}

# The modes, screen, cursor and wrapping of the pane after the program ended.
expect_restored() {
  for _ in $(seq 50); do
    [[ -s $work/modes-after ]] && break
    sleep 0.1
  done
  [[ -s $work/modes-after ]] || fail "the pane's script did not go on after the program"
  cmp -s "$work/modes-before" "$work/modes-after" ||
    fail "the terminal's modes changed: $(cat "$work/modes-before") -> $(cat "$work/modes-after")"
  local flags
  flags=$(flags)
  [[ $flags == "0 1 1" ]] || fail "alternate screen, cursor, wrap flags are '$flags', not '0 1 1'"
}

for entry in INT:2 TERM:15 HUP:1 QUIT:3 PIPE:13; do
  name=${entry%%:*}
  number=${entry##*:}
  start_pane
  expect "PRE-LAUNCH"
  pid=$(program_pid)
  [[ -n $pid ]] || fail "no tarnwick process under the pane"
  kill -s "$name" "$pid"
  expect "tarnwick-exit-$((128 + number))"
  expect_restored
  echo "SIG$name: restored, exit $((128 + number))"
done

# A checklist the module refuses is named with check's words for the reason, in a pane wide
# enough for the line that names the file, however long the scratch folder's name.
pane_columns=$((80 + ${#work})) start_pane
expect "PRE-LAUNCH"
keys "L"
expect "Load Checklist:"
keys "plain.txt" Enter
expect "not loaded (refused: no marker line"
expect "tarnwick check '$work/host/Checklist/plain.txt' tells more"
# A FIFO is answered at once, not waited on.
keys "L"
expect "Load Checklist:"
keys "pipe.txt" Enter
expect "not loaded (not a regular file): Checklist/pipe.txt"
keys "q"
expect "tarnwick-exit-0"
expect_restored

# Below the size the display needs, the screen says so and keeps the prompt and the status line.
pane_columns=60 pane_rows=12 start_pane
expect "the display needs 48 x 24"
expect "ready"
keys "L"
expect "Load Checklist:"
keys Escape
expect "load cancelled"
keys "q"
expect "tarnwick-exit-0"

# A picture folder that cannot be made is named before the screen is taken.
start_pane --png-dir /proc/tarnwick-no-such-folder
expect "tarnwick run: cannot create the folder /proc/tarnwick-no-such-folder: No such file"
expect "tarnwick-exit-1"
expect_restored
# A frame that cannot be saved ends the program; its message comes after the screen is back.
start_pane --png-dir /proc
expect "tarnwick run: cannot create /proc/frame-0001.png: No such file or directory"
expect "tarnwick-exit-1"
expect_restored

# A standard output that is no terminal, and a terminal that cannot place text, are refused at the
# start: no screen goes into the file.
tmux_ kill-session -t pilot >/dev/null 2>&1 || true
tmux_ new-session -d -s pilot -x 80 -y 24 \
  "'$program' run --dir '$work/host' >'$work/screen.log'; echo tarnwick-exit-\$?; sleep 60"
expect "tarnwick run: standard output is not a terminal"
expect "tarnwick-exit-2"
[[ ! -s $work/screen.log ]] || fail "run wrote $(wc -c <"$work/screen.log") bytes into the file"
tmux_ kill-session -t pilot >/dev/null 2>&1 || true
tmux_ new-session -d -s pilot -x 80 -y 24 \
  "TERM=dumb '$program' run --dir '$work/host'; echo tarnwick-exit-\$?; sleep 60"
expect "(TERM=dumb)"
expect "tarnwick-exit-2"

# Ctrl-Z stops the whole job, the wrapper that started run too, and fg gives it the terminal back.
tmux_ kill-session -t pilot >/dev/null 2>&1 || true
tmux_ new-session -d -s pilot -x 80 -y 24 "PS1='shell> ' bash --norc --noprofile -i"
expect "shell>"
keys "sh -c \"'$program' run --dir '$work/host'; echo wrapped-exit-\\\$?\"" Enter
expect "PRE-LAUNCH"
keys C-z
expect "Stopped"
wrapper=$(pgrep -P "$(tmux_ display-message -p -t pilot '#{pane_pid}')" -x sh || true)
[[ -n $wrapper ]] || fail "no wrapper under the pane's shell"
for process in "$wrapper" "$(pgrep -P "$wrapper" -x tarnwick)"; do
  state=$(ps -o stat= -p "$process")
  [[ $state == T* ]] || fail "process $process is in state '$state', not stopped"
done
keys "fg" Enter
expect "PRE-LAUNCH"
keys "q"
expect "wrapped-exit-0"
echo "Ctrl-Z: the wrapper stopped with run, fg took the terminal back"
echo "passed"
