# What the tests that drive `tarnwick run` in a detached tmux share, sourced by each: a skip
# without tmux, a tmux server and a scratch folder of this test's own, both removed at exit, and
# waits on what the pane shows. Set `pane` (the tmux session the program runs in) and, if wanted,
# `capture_options` (for capture-pane) before sourcing it.
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

# shellcheck source=tests/support/scratch.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/scratch.sh"
work=$scratch
# The server's socket lies in the scratch folder, which goes with everything in it: tmux keeps
# its sockets in /tmp/tmux-UID/ whatever TMPDIR says, and leaves the file there after kill-server.
# A socket's path holds at most 107 bytes.
socket="$work/tmux"
if [ "${#socket}" -gt 107 ]; then
  echo "FAILED: the tmux socket's path $socket is longer than a socket's 107 bytes: make TMPDIR shorter"
  exit 1
fi
# The server runs each pane's command through bash, whatever the user's login shell: bash runs a
# lone command in its own place, so the program started is the pane's child, which some tests look
# for (dash, for one, would stay in between).
pane_shell=$(command -v bash)
tmux_() { SHELL=$pane_shell tmux -S "$socket" -f /dev/null "$@"; }
at_exit 'tmux_ kill-server >/dev/null 2>&1'

# shellcheck disable=SC2086 # the options are words of their own
screen() { tmux_ capture-pane -p ${capture_options:-} -t "$pane"; }
keys() { tmux_ send-keys -t "$pane" "$@"; }
# The pane's alternate screen, cursor and wrap flags, as "1 0 0" while the program holds the screen.
flags() { tmux_ display-message -p -t "$pane" '#{alternate_on} #{cursor_flag} #{wrap_flag}'; }
# The tarnwick process the pane's shell started, or nothing.
program_pid() {
  pgrep -P "$(tmux_ display-message -p -t "$pane" '#{pane_pid}')" -x tarnwick || true
}

fail() {
  echo "FAILED: $*"
  screen
  exit 1
}

# Waits up to $2 tenths of a second for the screen to show the text.
expect_within() {
  local text=$1 tenths=$2
  for _ in $(seq "$tenths"); do
    if screen | grep -qF -- "$text"; then
      return 0
    fi
    sleep 0.1
  done
  fail "the screen did not show '$text' within $((tenths / 10)).$((tenths % 10)) s; it shows:"
}
# Within ten seconds.
expect() { expect_within "$1" 100; }
