#!/usr/bin/env bash
# The executable itself: exit code 101 with one line on standard error when the window cannot
# open, and a deep link's token gone from its command line once it runs.
#   executable_test.sh <lumaro executable>
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$exe" 2>"$work/stderr" </dev/null
code=$?
[[ $code == 101 ]] || fail "exit code without a display was $code"
[[ $(wc -l <"$work/stderr") == 1 ]] || fail "standard error: $(cat "$work/stderr")"
grep -q '^running the application failed: ' "$work/stderr" || fail "standard error: $(cat "$work/stderr")"

if [[ -x "$here/run-headless.sh" ]]; then
  "$here/run-headless.sh" bash -c '
    exe=$1
    "$exe" "lumaro://oauth/callback?token=secret-token-1&state=abcdefghijklmnopqrst" 2>/dev/null &
    pid=$!
    for _ in $(seq 1 100); do
      [[ -r /proc/$pid/cmdline ]] || { echo "FAIL: the executable ended early" >&2; exit 1; }
      tr "\0" " " </proc/$pid/cmdline | grep -q "secret-token-1" || break
      sleep 0.05
    done
    if tr "\0" " " </proc/$pid/cmdline | grep -q "secret-token-1"; then
      echo "FAIL: the token is still in the command line" >&2; kill $pid; exit 1
    fi
    kill $pid
    wait $pid 2>/dev/null
    exit 0
  ' _ "$exe" || fail "deep link run"
fi
echo "executable: exit code 101 without a display; the deep link left the command line"
