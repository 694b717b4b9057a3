#!/usr/bin/env bash
# tarnwick.exe run without arguments under Wine in a detached tmux, whose pane gives Wine a
# console: alone on it, as Explorer starts it, the program says what it is and waits for Enter
# before it ends (the window would close); started from cmd, which shares its console, it ends at
# once. Usage: introduction_tmux.sh WINE PREFIX TARNWICK_EXE. Exits 77 (skipped) without tmux or
# Wine.
set -euo pipefail
wine=$1
prefix=$2
program=$3
if [ -z "$wine" ] || ! [ -x "$wine" ]; then
  echo "Wine is not installed: skipped (scripts/install-deps.sh --wine)"
  exit 77
fi

pane=author
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/../render/tmux_pane.sh"
wine_env="WINEPREFIX='$prefix' WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8"
windows_program="Z:${program//\//\\}"

tmux_ new-session -d -s author -x 100 -y 30 \
  "env $wine_env '$wine' '$program'; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "It runs in a Command Prompt"
expect "Tools\\tarnwick.exe check Checklist\\mylist.txt"
expect "Press Enter to close this window."
sleep 1
if screen | grep -q "tarnwick-exit-"; then
  fail "the program alone on its console ended without waiting for Enter"
fi
keys Enter
expect "tarnwick-exit-2"
tmux_ kill-session -t author

# From a Command Prompt: cmd holds the console too, so nothing is waited for, and the commands
# name the program as it was run.
tmux_ new-session -d -s author -x 100 -y 30 \
  "env $wine_env '$wine' cmd /c '$windows_program'; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "tarnwick-exit-2"
expect "$windows_program fix Checklist\\mylist.txt"
if screen | grep -q "Press Enter"; then
  fail "the program started from cmd asked for Enter"
fi
echo "passed"
