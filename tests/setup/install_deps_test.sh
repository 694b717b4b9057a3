#!/usr/bin/env bash
# scripts/install-deps.sh as a user who is not root, against stand-ins for id, dpkg, dpkg-query,
# apt-get and sudo that log what they are asked: every privileged step goes through sudo, a busy
# dpkg lock is waited for (tried again at the short interval the test sets), and without sudo the
# script says plainly what to run instead. The same for any user, root or not: the stand-ins are
# scripts of the test's own, and no real program is linked, changed or run as root.
# Usage: install_deps_test.sh SCRIPT
set -euo pipefail
script=$1
# shellcheck source=tests/support/scratch.sh
source "$(dirname "$0")/../support/scratch.sh"
work=$scratch
# The script's tries against a busy package manager, a hundredth of a second apart here.
export INSTALL_DEPS_RETRY_SECONDS=0.01

fail() {
  echo "FAILED: $*"
  [[ -f $work/log ]] && sed 's/^/  log: /' "$work/log"
  exit 1
}

# The stand-ins, and the few real tools the script needs, in a folder that is the whole PATH. Each
# real tool is reached through a script that runs it, so that making the folder's files executable
# changes only files of the test's own.
make_bin() {
  local bin=$1 with_sudo=$2 tool
  mkdir -p "$bin"
  for tool in bash env grep sed mktemp cat rm sleep touch; do
    printf '#!%s\nexec %q "$@"\n' "$(command -v bash)" "$(command -v "$tool")" >"$bin/$tool"
  done
  printf '#!%s\necho 1000\n' "$(command -v bash)" >"$bin/id"
  printf '#!%s\nexit 1\n' "$(command -v bash)" >"$bin/dpkg-query"  # nothing is installed
  cat >"$bin/dpkg" <<STUB
#!$(command -v bash)
case "\$1" in
  --print-foreign-architectures) exit 0 ;;
  --add-architecture)
    echo "dpkg \$* as \${AS_ROOT:-user}" >>"$work/log"
    # Busy the first time, as while another apt runs.
    if [[ ! -f $work/dpkg-was-busy ]]; then
      touch "$work/dpkg-was-busy"
      echo "dpkg: error: dpkg frontend lock was locked by another process with pid 4242" >&2
      exit 2
    fi ;;
esac
STUB
  cat >"$bin/apt-get" <<STUB
#!$(command -v bash)
echo "apt-get \$* as \${AS_ROOT:-user}" >>"$work/log"
STUB
  if $with_sudo; then
    cat >"$bin/sudo" <<STUB
#!$(command -v bash)
AS_ROOT=root exec "\$@"
STUB
  fi
  chmod +x "$bin"/*
}

# Through sudo: every privileged step as root, the busy lock waited for.
make_bin "$work/with-sudo" true
: >"$work/log"
PATH=$work/with-sudo bash "$script" --wine >"$work/out" 2>&1 || fail "the run with sudo failed: $(cat "$work/out")"
grep -qx "dpkg --add-architecture i386 as root" "$work/log" || fail "dpkg --add-architecture not through sudo"
[[ $(grep -c "^dpkg --add-architecture" "$work/log") -eq 2 ]] || fail "the busy dpkg was not tried again"
grep -q "waiting for it" "$work/out" || fail "the wait was not told: $(cat "$work/out")"
grep -q "^apt-get -o DPkg::Lock::Timeout=300 -qq update as root$" "$work/log" || fail "apt-get update"
grep -q "^apt-get -o DPkg::Lock::Timeout=300 -qq install -y .* wine wine32 wine64 as root$" "$work/log" ||
  fail "apt-get install"
if grep -q " as user$" "$work/log"; then
  fail "a privileged step ran without sudo"
fi

# Neither root nor sudo: nothing is run, and the message names what to run.
make_bin "$work/without-sudo" false
: >"$work/log"
if PATH=$work/without-sudo bash "$script" --wine >"$work/out" 2>&1; then
  fail "the run without root or sudo succeeded"
fi
[[ ! -s $work/log ]] || fail "a privileged step ran without root or sudo"
grep -q "you are not root and have no sudo" "$work/out" || fail "no plain message: $(cat "$work/out")"
grep -q "dpkg --add-architecture i386" "$work/out" || fail "the message lacks the architecture step"
grep -q "apt-get update && apt-get install .*wine32" "$work/out" || fail "the message lacks apt-get"
# --help is a usage text with the exit statuses; an unknown option is refused before anything runs.
bash "$script" --help >"$work/out" 2>&1 || fail "--help did not exit 0"
grep -q "^Usage: scripts/install-deps.sh" "$work/out" || fail "--help gave no usage: $(cat "$work/out")"
grep -q "^Exit status: 0" "$work/out" || fail "--help gave no exit status"
if grep -q "^#" "$work/out"; then
  fail "--help printed the script's comment lines"
fi
: >"$work/log"
status=0
PATH=$work/with-sudo bash "$script" --frobnicate >"$work/out" 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "an unknown option gave $status, not 2"
[[ ! -s $work/log ]] || fail "an unknown option ran a step"
# A retry interval that is no positive number is refused the same way, and named.
for interval in 0 soon -1 1e3; do
  status=0
  INSTALL_DEPS_RETRY_SECONDS=$interval PATH=$work/with-sudo bash "$script" >"$work/out" 2>&1 || status=$?
  [[ $status -eq 2 ]] || fail "the retry interval '$interval' gave $status, not 2"
  grep -qF "INSTALL_DEPS_RETRY_SECONDS is '$interval'" "$work/out" ||
    fail "the interval '$interval' was not named: $(cat "$work/out")"
  [[ ! -s $work/log ]] || fail "the retry interval '$interval' ran a step"
done
echo "passed"
