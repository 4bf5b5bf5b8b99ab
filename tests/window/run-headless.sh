#!/usr/bin/env bash
# Runs a command in its own X server (Xvfb picks a free display) and session bus, with private
# XDG folders, so runs never share a display or website data.
#   run-headless.sh <command> [arguments...]
set -uo pipefail

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
if [[ ! -s "$work/display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

mkdir -m 700 "$work/runtime"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_CONFIG_HOME="$work/config" XDG_DOWNLOAD_DIR="$work/downloads"
export WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1
# The engine's navigator.onLine follows GLib's network monitor, which says offline on a machine with no
# default route; the services these tests talk to are on the loopback, so the plain monitor (always
# online) stands in for it.
export GIO_USE_NETWORK_MONITOR=base
unset DBUS_SESSION_BUS_ADDRESS

timeout -k 5 110 dbus-run-session -- "$@" 2> >(grep -v -e '^dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
