#!/usr/bin/env bash
# The scratch folder of a shell or CMake test script: a folder of the test's own, made with
# mktemp -d as $TMPDIR/tarnwick-test.XXXXXX (TMPDIR is /tmp when unset), so that no other process or
# user can guess or hold its name, and removed with everything in it when the test ends, whether
# it passes, fails or is stopped by a signal.
#   source tests/support/scratch.sh   sets `scratch` to the folder; `at_exit COMMAND` has COMMAND
#                                     run as the test ends, before the folder goes (the last one
#                                     given runs first). The script sets no EXIT trap of its own.
#   tests/support/scratch.sh COMMAND [ARGUMENT...]
#                                     runs COMMAND in the folder, with @SCRATCH@ in any argument
#                                     replaced by the folder's path and TARNWICK_SCRATCH naming it,
#                                     and ends with its exit status: for a test whose command is
#                                     fixed when the build is configured (a `cmake -P` script,
#                                     -DWORK=@SCRATCH@/work).
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-test.XXXXXX") || {
  echo "cannot make a scratch folder in ${TMPDIR:-/tmp}" >&2
  exit 1
}
scratch_exit_commands=()

at_exit() { scratch_exit_commands=("$1" "${scratch_exit_commands[@]}"); }

scratch_end() {
  local command
  for command in "${scratch_exit_commands[@]}"; do
    eval "$command" || true
  done
  # A test may leave a folder it cannot enter itself (mode 000): give the rights back first.
  if ! rm -rf "$scratch" 2>/dev/null; then
    chmod -R u+rwx "$scratch" 2>/dev/null
    rm -rf "$scratch" || echo "cannot remove the scratch folder $scratch" >&2
  fi
}
trap scratch_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  if [[ $# -eq 0 ]]; then
    echo "usage: scratch.sh COMMAND [ARGUMENT...]" >&2
    exit 2
  fi
  scratch_arguments=()
  for scratch_argument in "$@"; do
    scratch_arguments+=("${scratch_argument//@SCRATCH@/$scratch}")
  done
  scratch_status=0
  (cd "$scratch" && TARNWICK_SCRATCH=$scratch exec "${scratch_arguments[@]}") || scratch_status=$?
  exit "$scratch_status"
fi
