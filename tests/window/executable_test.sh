#!/usr/bin/env bash
# The executable itself: exit code 101 with one line on standard error when the window cannot
# open, a deep link's token gone from its command line once it runs, and one window per profile.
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
# One window per profile: a second start of the same profile hands its link to the running window
# and ends with 0; the profile's folders are its owner's alone; another profile runs beside it.
if [[ -x "$here/run-headless.sh" ]]; then
  "$here/run-headless.sh" bash -c '
    exe=$1
    fail() { echo "FAIL: $*" >&2; kill $first ${other:-} 2>/dev/null; exit 1; }
    owns_profile_names() {
      gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListNames | grep -o "studio\.tesk\.lumaro\.profile_[0-9a-f]*" | sort -u | wc -l
    }
    "$exe" 2>/dev/null &
    first=$!
    for _ in $(seq 1 200); do
      [[ $(owns_profile_names) == 1 ]] && break
      kill -0 $first 2>/dev/null || fail "the first start ended"
      sleep 0.05
    done
    [[ $(owns_profile_names) == 1 ]] || fail "the first start holds no name on the session bus"
    for folder in "$XDG_DATA_HOME/studio.tesk.lumaro" "$XDG_CACHE_HOME/studio.tesk.lumaro"; do
      [[ $(stat -c %a "$folder") == 700 ]] || fail "$folder has mode $(stat -c %a "$folder")"
    done
    timeout 20 "$exe" "lumaro://oauth/callback?token=secret-token-2&state=abcdefghijklmnopqrst" 2>/dev/null
    code=$?
    [[ $code == 0 ]] || fail "a second start of the profile ended with $code instead of handing over"
    kill -0 $first 2>/dev/null || fail "the running window ended"
    XDG_DATA_HOME="$XDG_DATA_HOME/other" "$exe" 2>/dev/null &
    other=$!
    for _ in $(seq 1 200); do
      [[ $(owns_profile_names) == 2 ]] && break
      sleep 0.05
    done
    [[ $(owns_profile_names) == 2 ]] || fail "a second profile did not start beside the first"
    kill $first $other
    wait $first $other 2>/dev/null
    exit 0
  ' _ "$exe" || fail "one window per profile"
fi
echo "executable: exit code 101 without a display; the deep link left the command line; one window per profile"
