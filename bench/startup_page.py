"""The start-up benchmark's loopback host: the marked web build for MiniBrowser, and the marks of both sides."""
import http.server
import json
import os
import threading

CONTENT_TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
                 '.txt': 'text/plain', '.json': 'application/json'}


class Marks:
    """Marks posted by the page, kept for the run in progress."""

    def __init__(self):
        self.lock = threading.Lock()
        self.current = {}

    def reset(self):
        with self.lock:
            self.current = {}

    def add(self, mark):
        with self.lock:
            self.current.setdefault(mark['name'], mark)

    def snapshot(self):
        with self.lock:
            return dict(self.current)


def serve(web, port, marks):
    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=web, **kwargs)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
            try:
                marks.add(json.loads(body))
            except ValueError:
                pass
            self.send_response(204)
            self.send_header('Access-Control-Allow-Origin', '*')
            self.end_headers()

        def do_GET(self):
            path = self.path.split('?', 1)[0].split('#', 1)[0]
            file = os.path.normpath(os.path.join(web, path.lstrip('/')))
            if not file.startswith(web) or not os.path.isfile(file):
                file = os.path.join(web, 'index.html')  # every route is the index document, as in the shell
            with open(file, 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', CONTENT_TYPES.get(os.path.splitext(file)[1], 'application/octet-stream'))
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Cache-Control', 'no-store')
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
