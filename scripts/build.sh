#!/usr/bin/env bash
# Builds the web application and then the native executable that embeds it.
#   scripts/build.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true

scripts/local-certificate.sh

# The web build is skipped when neither its inputs nor its output changed since the last one this script
# ran: the sources, the lock file, the build settings in use, and the files of frontend/dist (another build
# of it, e.g. a benchmark's with other settings, counts as a change).
readonly WEB_STAMP=.cache/web-build.sha256
web_fingerprint() {
  local settings=${LUMARO_BUILD_SETTINGS:-build-settings.json}
  {
    echo "settings $settings"
    sha256sum "$settings" package-lock.json 2>/dev/null
    find frontend -path frontend/node_modules -prune -o -path frontend/dist -prune -o -type f -printf 'src %p %s %T@\n'
    find frontend/dist -type f -printf 'out %p %s %T@\n' 2>/dev/null
  } | LC_ALL=C sort | sha256sum | cut -d' ' -f1
}
if [[ -f frontend/dist/index.html && -f "$WEB_STAMP" && "$(cat "$WEB_STAMP")" == "$(web_fingerprint)" ]]; then
  echo "build.sh: the web application is unchanged since its last build; not built again"
else
  rm -f "$WEB_STAMP"
  npm run build -w frontend --silent
  mkdir -p "$(dirname "$WEB_STAMP")"
  web_fingerprint >"$WEB_STAMP"
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# A job count set by the caller (CMAKE_BUILD_PARALLEL_LEVEL) wins over one per core.
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
