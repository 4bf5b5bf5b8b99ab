#!/usr/bin/env bash
# Start-up benchmark (not a test): process start to the index document's load event, for the
# shell and for WebKitGTK's own MiniBrowser loading the same built assets, in one headless
# session. Prints each side's median time and peak memory of its whole process tree, and the
# ratios. Goal: shell time within 1.2x of the bare engine's, and no more memory.
#   scripts/bench-startup.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
minibrowser=${MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
[[ -x "$minibrowser" ]] || { echo "MiniBrowser not found at $minibrowser" >&2; exit 1; }

cd "$root"
[[ -f frontend/dist/index.html ]] || npm run build -w frontend --silent

# The same assets for both sides, with a load-event beacon to a loopback port.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bench=build-bench
rm -rf "$bench/web"
mkdir -p "$bench"
cp -r frontend/dist "$bench/web"
beacon="<script>addEventListener('load',()=>fetch('http://127.0.0.1:$port/loaded',{mode:'no-cors'}))</script>"
sed -i "s|</head>|$beacon</head>|" "$bench/web/index.html"

cmake -S . -B "$bench" -DCMAKE_BUILD_TYPE=Release -DLUMARO_BUILD_TESTS=OFF -DLUMARO_WEB_DIST="$root/$bench/web" >/dev/null
cmake --build "$bench" -j"$(nproc)" --target lumaro >/dev/null

exec "$root/tests/window/run-headless.sh" python3 - "$root/$bench/lumaro" "$minibrowser" "$root/$bench/web" "$port" "$runs" <<'PY'
import http.server, os, shutil, signal, statistics, subprocess, sys, tempfile, threading, time

shell, minibrowser, web, port, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
hits = []

class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=web, **k)
    def do_GET(self):
        if self.path.startswith('/loaded'):
            hits.append(time.time())
            self.send_response(204)
            self.end_headers()
            return
        if not os.path.exists(os.path.join(web, self.path.lstrip('/').split('?')[0])):
            self.path = '/index.html'
        super().do_GET()
    def log_message(self, *a):
        pass

server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()

def tree(pid):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as f:
                    parent = int(f.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found

def rss_kib(pids):
    total = 0
    for p in pids:
        try:
            with open(f'/proc/{p}/status') as f:
                for line in f:
                    if line.startswith('VmRSS:'):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total

def measure(command):
    data = tempfile.mkdtemp()
    env = dict(os.environ, XDG_DATA_HOME=data + '/data', XDG_CACHE_HOME=data + '/cache', XDG_CONFIG_HOME=data + '/config')
    seen = len(hits)
    start = time.time()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    peak, loaded, deadline = 0, None, start + 30
    while time.time() < deadline:
        pids = tree(proc.pid)
        peak = max(peak, rss_kib(pids))
        if loaded is None and len(hits) > seen:
            loaded = hits[seen] - start
            deadline = time.time() + 1.0  # keep sampling memory for a second after load
        time.sleep(0.02)
    pids = tree(proc.pid)
    for p in reversed(pids):
        try:
            os.kill(p, signal.SIGTERM)
        except OSError:
            pass
    proc.wait(timeout=10)
    for _ in range(100):
        if not any(os.path.exists(f'/proc/{p}') for p in pids[1:]):
            break
        time.sleep(0.05)
    shutil.rmtree(data, ignore_errors=True)
    return loaded, peak

sides = {
    'lumaro shell': [shell],
    'MiniBrowser': [minibrowser, f'http://127.0.0.1:{port}/index.html'],
}
results = {name: [] for name in sides}
for run in range(runs):
    for name, command in sides.items():
        results[name].append(measure(command))

summary = {}
for name, values in results.items():
    times = [t for t, _ in values if t is not None]
    if len(times) < len(values):
        print(f'{name}: {len(values) - len(times)} of {len(values)} runs never reached the load event')
    if not times:
        sys.exit(1)
    median = statistics.median(times) * 1000
    peak = max(m for _, m in values) / 1024
    summary[name] = (median, peak)
    print(f'{name:13s} start to load: median {median:7.1f} ms (min {min(times)*1000:.1f}, max {max(times)*1000:.1f}) '
          f'| peak tree RSS {peak:6.1f} MiB over {len(values)} runs')
(shell_t, shell_m), (bare_t, bare_m) = summary['lumaro shell'], summary['MiniBrowser']
print(f'time ratio shell/MiniBrowser:   {shell_t / bare_t:.2f} (goal <= 1.20)')
print(f'memory ratio shell/MiniBrowser: {shell_m / bare_m:.2f} (goal <= 1.00)')
server.shutdown()
PY
