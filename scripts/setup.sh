#!/usr/bin/env bash
# Installs everything the project needs on a fresh Debian 12 machine (run as root), then the
# npm packages from the committed lock file. Safe to run again: it skips what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  cmake g++ make pkg-config ca-certificates openssl python3 curl
  libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev libboost-dev libserialport-dev libsecret-1-dev
  # tests; cpp-httplib serves the window tests' stand-in API only, the application does not use it
  googletest libgtest-dev libgmock-dev libcpp-httplib-dev
  xvfb xauth dbus-daemon libgl1-mesa-dri webkit2gtk-driver gnome-keyring poppler-utils
  # the PDF reports embed these fonts (the web build copies them): Noto Sans with its math and symbol
  # fonts, Symbola for monochrome emoji, Droid Sans Fallback for Chinese, Japanese and Korean
  fonts-noto-core fonts-symbola fonts-droid-fallback
  chromium clang libclang-rt-14-dev clang-format wrk
  nodejs npm
)

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
# Node.js comes with the machine image; only install Debian's when no node is on PATH.
if command -v node >/dev/null 2>&1; then
  filtered=()
  for pkg in "${missing[@]}"; do [[ "$pkg" == nodejs || "$pkg" == npm ]] || filtered+=("$pkg"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

stamp=node_modules/.lumaro-lock-stamp
if [[ ! -f "$stamp" ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
