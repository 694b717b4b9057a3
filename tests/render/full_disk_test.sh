#!/usr/bin/env bash
# `tarnwick render` on a full disk: a small tmpfs is mounted in a mount namespace of the test's own
# (`unshare -m` as root, else `unshare -rm` as a user), a picture is rendered into it, the rest of
# it is filled, and the next render must fail with the system's reason, keep the earlier picture
# byte for byte and leave no file behind, for -o over an old picture, -o to a new one and --frames.
# Usage: full_disk_test.sh PROGRAM CHECKLIST_FOLDER FONT. Exits 77 (skipped) where no tmpfs can
# be mounted.
set -euo pipefail
program=$1
folder=$2
font=$3

if [[ ${TARNWICK_IN_NAMESPACE:-} != 1 ]]; then
  export TARNWICK_IN_NAMESPACE=1
  for unshare in "unshare -m" "unshare -rm"; do
    if $unshare true 2>/dev/null; then
      exec $unshare "$0" "$@"
    fi
  done
  echo "no mount namespace can be made here (neither unshare -m nor unshare -rm works): skipped"
  exit 77
fi

# shellcheck source=tests/support/scratch.sh
source "$(dirname "$0")/../support/scratch.sh"
work=$scratch
disk=$work/disk
mkdir "$disk"
if ! mount -t tmpfs -o size=512k tmpfs "$disk" 2>"$work/mount-error"; then
  echo "a tmpfs cannot be mounted here ($(cat "$work/mount-error")): skipped"
  exit 77
fi
at_exit 'umount "$disk" 2>/dev/null'

fail() {
  echo "FAILED: $*"
  exit 1
}

render() {
  "$program" render --dir "$folder" --font "$font" "$@" 2>"$work/error"
}

render -o "$disk/old.png" || fail "the first picture could not be written: $(cat "$work/error")"
cp "$disk/old.png" "$work/old.png"
mkdir "$disk/frames"
# Fill what is left, to the last block.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
listing=$(ls -A "$disk")

expect_refused() {
  local what=$1
  shift
  if render "$@"; then
    fail "$what: render succeeded on a full disk"
  fi
  grep -qF "No space left on device" "$work/error" ||
    fail "$what: the message does not give the system's reason: $(cat "$work/error")"
  cmp -s "$disk/old.png" "$work/old.png" || fail "$what: the earlier picture changed"
  [[ $(ls -A "$disk") == "$listing" ]] ||
    fail "$what: files were left behind: $(ls -A "$disk" | tr '\n' ' ')"
  [[ -z $(ls -A "$disk/frames") ]] || fail "$what: frames were left behind"
  echo "$what: refused with '$(cat "$work/error")'"
}

expect_refused "-o over an earlier picture" -o "$disk/old.png" key:0:27
expect_refused "-o to a new picture" -o "$disk/new.png"
expect_refused "--frames" -o "$work/elsewhere.png" --frames "$disk/frames"
echo "passed"
