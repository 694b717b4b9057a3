#!/usr/bin/env bash
# `tarnwick run` given what unlucky users give it, in a detached tmux: a stop from the shell (SIGTSTP
# and Ctrl-Z) and `fg` after it, Escape with a key queued behind it, a paste far longer than any
# name at the load prompt, a --checklist file the module refuses, and a --watch whose folder is
# removed and made again. Exits 77 (skipped) without tmux.
# Usage: run_input_tmux.sh PROGRAM DIR (DIR holds the Checklist/ folder the load prompt reads)
set -euo pipefail
program=$1
folder=$2

pane=pilot
capture_options=-J  # wrapped lines joined
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"

# Waits up to five seconds for the pane's alternate screen, cursor and wrap flags.
expect_flags() {
  for _ in $(seq 50); do
    [[ $(flags) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the pane's alternate screen, cursor and wrap flags are '$(flags)', not '$1'"
}
expect_state() {
  for _ in $(seq 50); do
    [[ $(ps -o stat= -p "$1" 2>/dev/null || true) == "$2"* ]] && return 0
    sleep 0.1
  done
  fail "process $1 is in state '$(ps -o stat= -p "$1" || true)', not '$2'"
}

# Job control needs an interactive shell: `run` is started from one, as a user starts it.
tmux_ new-session -d -s pilot -x 80 -y 24 "env PS1='shell> ' bash --norc --noprofile -i"
expect "shell> "
keys "'$program' run --dir '$folder'" Enter
expect "PRE-LAUNCH"
pid=$(program_pid)
[[ -n $pid ]] || fail "no tarnwick process under the pane"
tty=$(tmux_ display-message -p -t pilot '#{pane_tty}')

for stop in signal key; do
  if [[ $stop == signal ]]; then kill -TSTP "$pid"; else keys C-z; fi
  expect_state "$pid" T
  # Stopped: the shell's screen, cursor and wrapping are back, and the shell says so.
  expect_flags "0 1 1"
  expect "Stopped"
  keys "fg" Enter
  expect_state "$pid" S
  expect_flags "1 0 0"
  expect "PRE-LAUNCH"
  stty -a <"$tty" | grep -q -- "-icanon" || fail "after fg the terminal is not raw again"
  stty -a <"$tty" | grep -q -- "-echo " || fail "after fg the terminal echoes keys"
  echo "stopped by the $stop and taken back after fg"
done

# Escape and q typed while a frame is drawn reach the program together: the prompt is cancelled
# and the program ends, as if they had come one by one.
keys "L"
expect "Load Checklist:"
keys Escape q
expect_flags "0 1 1"
for _ in $(seq 50); do
  [[ -z $(program_pid) ]] && break
  sleep 0.1
done
[[ -z $(program_pid) ]] || fail "q after Escape was lost"
echo "Escape then q: both taken"

# A paste of 200,000 characters at the prompt: taken within seconds, not one frame a character,
# and the prompt says that it took no more than it holds.
head -c 200000 /dev/zero | tr '\0' 'a' >"$work/paste"
keys "'$program' run --dir '$folder' --refresh 0.1" Enter
expect "PRE-LAUNCH"
keys "L"
expect "Load Checklist:"
tmux_ load-buffer -b paste "$work/paste"
tmux_ paste-buffer -b paste -t pilot
expect_within "the prompt takes at most 255 characters" 300
keys Enter
expect "name longer than 50 characters"
keys "q"
expect "shell> "

# A --checklist file the module refuses is named with the reason from the start.
printf '' >"$work/empty.txt"
truncate -s 100M "$work/sparse.txt"
head -c 4096 /dev/urandom >"$work/binary.txt"
for name in empty sparse binary; do
  keys "clear; '$program' run --dir '$folder' --checklist '$work/$name.txt'" Enter
  expect "$name.txt not loaded: refused: "
  keys "q"
  expect "shell> "
done
echo "refused --checklist files said"

# --watch in a folder that is removed and made again goes on watching in the new one; in 80
# columns the status line says what happened before it names anything long.
mkdir "$work/drafts"
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______\r\nFIRST DRAFT\r\n\r\nItem' >"$work/drafts/draft.txt"
keys "clear; '$program' run --dir '$folder' --checklist '$work/drafts/draft.txt' --watch" Enter
expect "FIRST DRAFT"
rm -r "$work/drafts"
expect_within "draft.txt is gone (or its folder is); still watching" 30
mkdir "$work/drafts"
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______\r\nSECOND DRAFT\r\n\r\nItem' >"$work/drafts/draft.txt"
expect_within "SECOND DRAFT" 50
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______\r\nTHIRD DRAFT\r\n\r\nItem' >"$work/drafts/draft.txt"
expect_within "THIRD DRAFT" 50
# A save the module refuses is said so on the status line, with the reason.
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nno marker\r\n' >"$work/drafts/draft.txt"
expect_within "draft.txt saved, not loaded: refused: no marker line" 50
printf 'h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n______\r\nTHIRD DRAFT\r\n\r\nItem' >"$work/drafts/draft.txt"
expect_within "reloaded draft.txt as saved" 50
# A folder renamed into the file's place is no file to start on: said, the cockpit kept.
rm "$work/drafts/draft.txt"
mkdir "$work/drafts/new"
mv "$work/drafts/new" "$work/drafts/draft.txt"
expect_within "draft.txt is not shown: it is a folder" 50
expect "THIRD DRAFT"
keys "q"
expect "shell> "
echo "passed"
