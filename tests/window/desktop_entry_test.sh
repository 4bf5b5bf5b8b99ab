#!/usr/bin/env bash
# The installed desktop entry makes the system start the executable for a lumaro: link, with
# the link as its only argument (the form the deep-link intake accepts).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_DATA_DIRS="$work/data"

# A stand-in executable in a folder whose name needs quoting; it records its arguments.
mkdir -p "$work/dir with \$pace"
recorder="$work/dir with \$pace/lumaro"
cat >"$recorder" <<RECORDER
#!/usr/bin/env bash
printf '%s\n' "\$#" "\$@" >"$work/arguments"
RECORDER
chmod +x "$recorder"

mkdir -p "$work/config"
printf '[Default Applications]\ntext/plain=other.desktop\n' >"$work/config/mimeapps.list"
"$root/scripts/install-desktop-entry.sh" "$recorder" >/dev/null
"$root/scripts/install-desktop-entry.sh" "$recorder" >/dev/null  # a second install changes nothing

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $(grep -c '^x-scheme-handler/lumaro=' "$work/config/mimeapps.list") == 1 ]] || fail "handler listed once"
grep -q '^text/plain=other.desktop$' "$work/config/mimeapps.list" || fail "other defaults kept"
[[ -f "$work/data/icons/hicolor/256x256/apps/studio.tesk.lumaro.png" ]] || fail "icons installed"

link='lumaro://oauth/callback?token=tok_1&state=abcdefghijklmnopqrst'
gio open "$link"
for _ in $(seq 1 100); do
  [[ -s "$work/arguments" ]] && break
  sleep 0.05
done
[[ -s "$work/arguments" ]] || fail "the handler was not started"
expected=$(printf '1\n%s' "$link")
[[ "$(cat "$work/arguments")" == "$expected" ]] || fail "arguments were: $(cat "$work/arguments")"
echo "desktop entry: lumaro: links start the executable with the link as its only argument"
