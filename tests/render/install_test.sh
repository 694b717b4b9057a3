#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the installed program finds its module
# and its checklists from any folder: a trace of the first frame, then the pilot's loop in tmux.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/scratch.sh
source "$here/../support/scratch.sh"
prefix=$scratch

cmake --install "$build" --prefix "$prefix" >/dev/null
for installed in bin/tarnwick lib/tarnwick/Tarnwick.so share/tarnwick/Checklist/spccheck.txt; do
  if [[ ! -f $prefix/$installed ]]; then
    echo "FAILED: $installed was not installed"
    exit 1
  fi
done

trace=$(cd / && "$prefix/bin/tarnwick" trace --dir "$prefix/share/tarnwick" open redraw:0)
if ! grep -qF '"PRE-LAUNCH"' <<<"$trace"; then
  echo "FAILED: the installed program did not draw the shipped checklist:"
  echo "$trace"
  exit 1
fi
"$here/run_in_tmux.sh" "$prefix/bin/tarnwick"
