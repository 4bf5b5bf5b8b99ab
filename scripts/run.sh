#!/usr/bin/env bash
# Sets up the machine, builds the application, starts the local stand-in services with the
# seeded demo shop and opens the window. Without a Secret Service (a desktop without a keyring, a
# minimal window manager) it starts a private session bus and a keyring for this run. Everything it
# started ends with it: when the window closes, on Ctrl-C, and when the script itself is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

# The services print this line once all of them listen (local-services/src/main.ts).
readonly SERVICES_READY_LINE=LUMARO_SERVICES_READY
readonly SERVICES_READY_SECONDS=90
readonly SERVICES_STOP_SECONDS=5
readonly KEYRING_READY_SECONDS=10
readonly SECRET_SERVICE=org.freedesktop.secrets

fail() {
  echo "run.sh: $*" >&2
  exit 1
}

# Found out now, not after minutes of building.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  fail "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"
fi

scripts/setup.sh
scripts/build.sh build -DLUMARO_BUILD_TESTS=OFF -DLUMARO_TEST_BUILD=OFF

services_group=
services_log=
window_pid=
bus_pid=
keyring_pid=
keyring_home=

# A member of the services' group that has not ended (zombies waiting to be reaped do not count).
services_running() {
  local stat fields state group
  for stat in /proc/[0-9]*/stat; do
    read -r fields 2>/dev/null <"$stat" || continue
    read -r state _ group _ <<<"${fields##*) }"
    [[ $group == "$services_group" && $state != Z ]] && return 0
  done
  return 1
}

cleanup() {
  trap - EXIT INT TERM HUP
  if [[ -n "$window_pid" ]]; then
    kill -TERM "$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
  fi
  # npm, its shell, tsx and node: the whole group, since npm does not pass every signal on.
  if [[ -n "$services_group" ]]; then
    kill -TERM -- "-$services_group" 2>/dev/null || true
    for _ in $(seq 1 $((SERVICES_STOP_SECONDS * 10))); do
      services_running || break
      sleep 0.1
    done
    kill -KILL -- "-$services_group" 2>/dev/null || true
    wait "$services_group" 2>/dev/null || true
  fi
  [[ -n "$services_log" ]] && rm -f "$services_log"
  for pid in "$keyring_pid" "$bus_pid"; do
    [[ -n "$pid" ]] || continue
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n "$keyring_home" ]] && rm -rf "$keyring_home"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

bus_call() {
  gdbus call --session --timeout 2 "$@" >/dev/null 2>&1
}

# A Secret Service that answers now, or one the bus would start on the first call.
secret_service_present() {
  gdbus call --session --timeout 2 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListActivatableNames 2>/dev/null | grep -q "'$SECRET_SERVICE'" && return 0
  gdbus call --session --timeout 2 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$SECRET_SERVICE" 2>/dev/null | grep -q true
}

# The window keeps the sign-in in the Secret Service. Where the desktop has none, a keyring of this run
# only: its folder and password are made here and gone when the script ends, so nothing is left in clear.
start_private_keyring() {
  # Without an address or the usual socket GLib would autolaunch a bus that outlives the window.
  local usual_socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/bus"
  if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" && -S "$usual_socket" ]]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$usual_socket"
  fi
  if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] ||
    ! bus_call --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.GetId; then
    local address_file
    address_file=$(mktemp)
    # Its warning about the open-file limit of an unprivileged session is noise here.
    dbus-daemon --session --nofork --print-address=1 >"$address_file" </dev/null 2>/dev/null &
    bus_pid=$!
    for _ in $(seq 1 50); do
      [[ -s "$address_file" ]] && break
      sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
    rm -f "$address_file"
    [[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || fail "the private session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS
  fi
  # On a private bus an activatable keyring would start locked and ask for a password: this run starts its own.
  [[ -z "$bus_pid" ]] && secret_service_present && return 0
  command -v gnome-keyring-daemon >/dev/null ||
    fail "no Secret Service on this desktop and no gnome-keyring-daemon to start one (apt-get install gnome-keyring)"
  keyring_home=$(mktemp -d)
  chmod 700 "$keyring_home"
  # A random password given on standard input and never written: the keyring is unlocked for this run.
  head -c 24 /dev/urandom | base64 |
    XDG_DATA_HOME="$keyring_home" XDG_RUNTIME_DIR="$keyring_home" \
      gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring_pid=$!
  for _ in $(seq 1 $((KEYRING_READY_SECONDS * 10))); do
    gdbus call --session --timeout 2 --dest "$SECRET_SERVICE" --object-path /org/freedesktop/secrets \
      --method org.freedesktop.Secret.Service.ReadAlias default 2>/dev/null | grep -q /collection/ && break
    kill -0 "$keyring_pid" 2>/dev/null || fail "the keyring of this run did not start"
    sleep 0.1
  done
  echo "run.sh: this desktop has no Secret Service: started a keyring for this run; sign-ins are not remembered after the window closes"
}
start_private_keyring

if [[ -f local-services/src/main.ts ]]; then
  services_log=$(mktemp)
  # setsid: the services get a process group (and session) of their own, led by this child, so
  # they can be ended as one and a Ctrl-C in the terminal reaches only this script.
  setsid bash -c 'npm start -w local-services --silent -- --seed-demo 2>&1 | tee "$1"' _ "$services_log" </dev/null &
  services_group=$!
  # Ready is the services' own line: whatever else may answer on their ports does not count.
  for _ in $(seq 1 $((SERVICES_READY_SECONDS * 10))); do
    grep -qx "$SERVICES_READY_LINE" "$services_log" && break
    kill -0 "$services_group" 2>/dev/null || fail "the local services ended before they were ready (a port in use?)"
    sleep 0.1
  done
  grep -qx "$SERVICES_READY_LINE" "$services_log" || fail "the local services were not ready within ${SERVICES_READY_SECONDS} s"
fi
if [[ -x scripts/install-desktop-entry.sh ]]; then
  desktop_entry="${XDG_DATA_HOME:-$HOME/.local/share}/applications/studio.tesk.lumaro.desktop"
  [[ -e "$desktop_entry" ]] || echo "run.sh: installing the desktop entry and icons for this user (lumaro: links open this build): $desktop_entry"
  scripts/install-desktop-entry.sh "$(pwd)/build/lumaro"
fi

# The stand-ins are on this machine: navigator.onLine must not follow GLib's network monitor, which says
# offline when the machine has no default route (going offline is tried by stopping the services).
# In the background, so a signal to this script is handled at once, not when the window closes.
GIO_USE_NETWORK_MONITOR=base ./build/lumaro &
window_pid=$!
status=0
wait "$window_pid" || status=$?
window_pid=
exit "$status"
