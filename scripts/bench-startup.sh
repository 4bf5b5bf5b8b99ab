#!/usr/bin/env bash
# Start-up benchmark (not a test): the release executable against WebKitGTK's own MiniBrowser on the
# same built web application, alternated run by run in one private desktop with the same warm caches
# and the same route; MiniBrowser's page gets a stand-in of the shell's script interface that answers
# in the page, so both run the desktop edition and the shell's own bridge and credential reads count. Prints, from process start, when the index document arrived, the load event
# and the sign-in form painted (the page's own marks), the whole process tree's peak RSS and PSS and
# the thread counts, each side's median and spread, and one bench-row per judged figure.
#   scripts/bench-startup.sh [runs, default 12]   (uses frontend/dist as built, building it when missing)
# Run it in a network namespace of its own: the shell's print agent and the mark port are fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-12}
minibrowser=${MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
# Where the page posts its marks; fixed so the embedded assets, and so the executable, stay the same
# from one run of the benchmark to the next.
mark_port=${STARTUP_BENCH_MARK_PORT:-47831}
bench=build-bench-startup

unmeasured() {  # why; one failed row per judged figure (as bench/startup_harness.py names them), then a failing exit
  local figure goal
  while IFS='|' read -r figure goal; do
    printf 'bench-row {"figure":"start-up: %s","value":"not measured: %s","reference":"MiniBrowser","ratio":null,"goal":"≤ %sx","met":false}\n' \
      "$figure" "$1" "$goal"
  done <<'ROWS'
process start to load event|1.2
process start to sign-in form painted|1.2
index document arrival|1.0
peak process-tree RSS|1.0
peak process-tree PSS|1.0
ROWS
  exit 1
}

[[ -x "$minibrowser" ]] || unmeasured "MiniBrowser not found at $minibrowser"
cd "$root"
[[ -f frontend/dist/index.html ]] || npm run build -w frontend --silent

# The same web build for both sides, with the marks first in the index document's head. MiniBrowser's
# copy also gets a stand-in of the shell's script interface, so both sides run the desktop edition.
rm -rf "$bench/web" "$bench/web-minibrowser"
mkdir -p "$bench"
cp -r frontend/dist "$bench/web"
marks=$(sed "s/__PORT__/$mark_port/" bench/startup_marks.js)
head_scripts() {  # index.html script...: puts the scripts first into the head, in the order given
  python3 - "$@" <<'PY'
import sys
path, scripts = sys.argv[1], sys.argv[2:]
with open(path) as f:
    html = f.read()
with open(path, 'w') as f:
    f.write(html.replace('<head>', '<head>' + ''.join('\n<script>' + s + '</script>' for s in scripts), 1))
PY
}
cp -r "$bench/web" "$bench/web-minibrowser"
head_scripts "$bench/web/index.html" "$marks"
head_scripts "$bench/web-minibrowser/index.html" "$marks" "$(cat bench/startup_shell_stand_in.js)"

# The release executable: no test hooks, no test programs, and the build settings without the local
# stand-ins' certificate, which only a build for those trusts (trusting it loads the TLS library into
# the window process; a shop's build has none).
python3 - build-settings.json "$bench/build-settings.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    settings = json.load(f)
for key in ('trustedCertificate', 'trustedCertificateHost'):
    settings.pop(key, None)
with open(sys.argv[2], 'w') as f:
    json.dump(settings, f, indent=2)
PY
cmake -S . -B "$bench" -DCMAKE_BUILD_TYPE=Release -DLUMARO_BUILD_TESTS=OFF -DLUMARO_TEST_BUILD=OFF \
  -DLUMARO_WEB_DIST="$root/$bench/web" -DLUMARO_BUILD_SETTINGS="$root/$bench/build-settings.json" >/dev/null
cmake --build "$bench" -j4 --target lumaro >"$bench/build.log" 2>&1 ||
  { tail -20 "$bench/build.log" >&2; unmeasured "the release executable did not build"; }

exec python3 bench/startup_harness.py "$root/$bench/lumaro" "$minibrowser" "$root/$bench/web-minibrowser" "$mark_port" "$runs"
