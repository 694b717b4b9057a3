#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the installed program finds its module
# and its checklists from any folder: a trace of the first frame, as the legacy host and as today's
# host (whose own exports are a library installed beside the module), then the pilot's loop in tmux.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/scratch.sh
source "$here/../support/scratch.sh"
prefix=$scratch

cmake --install "$build" --prefix "$prefix" >/dev/null
for installed in bin/tarnwick lib/tarnwick/Tarnwick.so lib/tarnwick/tarnwick_todays_host.so \
  share/tarnwick/Checklist/spccheck.txt; do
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
trace=$(cd / && "$prefix/bin/tarnwick" trace --host current --dir "$prefix/share/tarnwick" open \
  key:0:27 frame)
for wanted in 'oapiRegisterMFDMode MFDMODESPECEX "Tarnwick" 23' 'MFD::InvalidateDisplay 0' \
  '"PRE-LAUNCH"'; do
  if ! grep -qF "$wanted" <<<"$trace"; then
    echo "FAILED: the installed program as today's host did not trace $wanted:"
    echo "$trace"
    exit 1
  fi
done
"$here/run_in_tmux.sh" "$prefix/bin/tarnwick"
