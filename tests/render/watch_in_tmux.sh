#!/usr/bin/env bash
# Drives `tarnwick run --checklist FILE --watch` in a detached tmux, as a checklist author would:
# the file is saved as editors save it (a new file renamed over it, then a rewrite in place), and
# each time the screen must show the new text and check's findings within a short bounded wait.
# Exits 77 (skipped) without tmux.
# Usage: watch_in_tmux.sh PROGRAM DIR (DIR holds the Checklist/ folder the load prompt reads)
set -euo pipefail
program=$1
folder=$2

pane=author
# shellcheck source=tests/render/tmux_pane.sh
source "$(dirname "$0")/tmux_pane.sh"
file="$work/draft.txt"

# After a save: within three seconds.
expect_soon() { expect_within "$1" 30; }

refute() {
  if screen | grep -qF -- "$1"; then
    echo "FAILED: the screen still shows '$1':"
    screen
    exit 1
  fi
}

# A checklist of one section: the heading and the items given, CR LF line ends, no final one.
checklist() {
  local heading=$1
  shift
  printf 'head 1\r\nhead 2\r\nhead 3\r\nhead 4\r\nhead 5\r\nhead 6\r\n'
  printf '______________________________\r\n%s\r\n' "$heading"
  local item
  for item in "$@"; do
    printf '\r\n%s' "$item"
  done
}

checklist "FIRST DRAFT" "Item alpha" "Item beta" >"$file"
# Tall enough for the display, its lines and a few findings.
tmux_ new-session -d -s author -x 100 -y 34 \
  "cd / && '$program' run --dir '$folder' --checklist '$file' --watch; echo \"tarnwick-exit-\$?\"; sleep 30"

expect "FIRST DRAFT"
expect "Item alpha"
expect "check draft.txt: 0 errors, 0 warnings"
keys "]"
expect "IteOK!"

# As most editors save: a new file beside it, renamed over it. The checked item is gone with
# the restart, and the findings are the new file's: line 11 colours its text with a code that
# is not in the table.
checklist "SECOND DRAFT" "Item gamma" "*XYNRUnknown text colour" >"$work/.draft.txt.new"
mv "$work/.draft.txt.new" "$file"
expect_soon "SECOND DRAFT"
expect_soon "reloaded draft.txt as saved"
expect_soon "11:2: warning:"
refute "IteOK!"
refute "FIRST DRAFT"

# Written in place, as `cat > FILE` or an editor that keeps the file does.
checklist "THIRD DRAFT" "Item delta" >"$file"
expect_soon "THIRD DRAFT"
expect_soon "check draft.txt: 0 errors, 0 warnings"
refute "11:2: warning:"

# The load prompt still looks in --dir's Checklist/.
keys "L"
expect "Load Checklist:"
keys "systems.txt" Enter
expect "loaded 'systems.txt'"
expect "ELECTRICAL POWER"

# A removed file leaves the cockpit as it is until the file is saved again.
rm "$file"
expect_soon "draft.txt is gone"
expect "ELECTRICAL POWER"
checklist "FOURTH DRAFT" "Item epsilon" >"$file"
expect_soon "FOURTH DRAFT"

# In 80 x 24 the display leaves no row below: the summary goes beside it, and the key help stays.
tmux_ resize-window -t author -x 80 -y 24
expect "check draft.txt: 0 errors, 0"
expect "q quit"

keys "q"
expect "tarnwick-exit-0"

# Through a link into another folder: the saves heard are those of the file it leads to, saved
# there as an editor saves it, and the status line says which file that is.
mkdir "$work/elsewhere"
checklist "LINKED DRAFT" "Item zeta" >"$work/elsewhere/real.txt"
ln -s elsewhere/real.txt "$work/link.txt"
tmux_ kill-session -t author
tmux_ new-session -d -s author -x 160 -y 34 \
  "cd / && '$program' run --dir '$folder' --checklist '$work/link.txt' --watch; echo \"tarnwick-exit-\$?\"; sleep 30"
expect "LINKED DRAFT"
expect "watching link.txt, a link: the saves heard are those of $work/elsewhere/real.txt"
checklist "RELINKED DRAFT" "Item eta" >"$work/elsewhere/.real.txt.new"
mv "$work/elsewhere/.real.txt.new" "$work/elsewhere/real.txt"
expect_soon "RELINKED DRAFT"
keys "q"
expect "tarnwick-exit-0"
echo "passed"
