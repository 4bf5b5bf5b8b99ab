#!/usr/bin/env bash
# Installs the desktop entry and icons for the current user and makes the executable the
# handler of lumaro: links, started with the link as its only argument.
#   scripts/install-desktop-entry.sh <path of the lumaro executable>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:?usage: install-desktop-entry.sh <path of the lumaro executable>}
exe=$(realpath "$exe")
app_id=studio.tesk.lumaro
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}

# Exec quoting of the desktop entry format: the path in double quotes, with ", `, $ and \ escaped.
quoted=$(printf '%s' "$exe" | sed -e 's/[\\"`$]/\\&/g')
exec_line="\"$quoted\""

mkdir -p "$data_home/applications"
sed -e "s|@EXEC@|$(printf '%s' "$exec_line" | sed -e 's/[|&\\]/\\&/g')|" \
  "$root/packaging/$app_id.desktop.in" >"$data_home/applications/$app_id.desktop"

for size in 16 32 48 64 128; do
  install -D -m 644 "$root/icons/${size}x${size}.png" "$data_home/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
install -D -m 644 "$root/icons/128x128@2x.png" "$data_home/icons/hicolor/256x256/apps/$app_id.png"
install -D -m 644 "$root/icons/icon.svg" "$data_home/icons/hicolor/scalable/apps/$app_id.svg"
if command -v gtk-update-icon-cache >/dev/null 2>&1; then
  gtk-update-icon-cache -q -t -f "$data_home/icons/hicolor" 2>/dev/null || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$data_home/applications" 2>/dev/null || true
fi

# The scheme's default handler, in the user's mimeapps.list (what xdg-mime default writes).
mimeapps="$config_home/mimeapps.list"
mkdir -p "$config_home"
touch "$mimeapps"
awk -v entry="x-scheme-handler/lumaro=$app_id.desktop" '
  /^\[/ { if (in_defaults && !done) { print entry; done = 1 } in_defaults = ($0 == "[Default Applications]") }
  in_defaults && /^x-scheme-handler\/lumaro=/ { if (!done) { print entry; done = 1 } next }
  { print }
  END {
    if (!done) {
      if (!in_defaults) print "[Default Applications]"
      print entry
    }
  }
' "$mimeapps" >"$mimeapps.new"
mv "$mimeapps.new" "$mimeapps"

echo "Installed $data_home/applications/$app_id.desktop (lumaro: links open $exe)"
