// A minimal host of the built web edition for the specs that stub the remote services:
// files of frontend/dist, and the index document for every other path (client routes).
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const DIST_DIR = fileURLToPath(new URL('../../frontend/dist/', import.meta.url));
export const DIST_HOST_PORT = Number(process.env.LUMARO_E2E_DIST_PORT ?? 4410);
export const DIST_HOST_URL = `http://localhost:${DIST_HOST_PORT}`;

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

function fileFor(urlPath: string): string {
  let decoded: string;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    decoded = '/';
  }
  const candidate = normalize(join(DIST_DIR, decoded));
  if (candidate.startsWith(DIST_DIR.endsWith(sep) ? DIST_DIR : DIST_DIR + sep) && existsSync(candidate) && statSync(candidate).isFile()) {
    return candidate;
  }
  return join(DIST_DIR, 'index.html');
}

export function startDistHost(port = DIST_HOST_PORT): Promise<Server> {
  const server = createServer((request, response) => {
    const path = fileFor(new URL(request.url ?? '/', 'http://host').pathname);
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(path)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    createReadStream(path).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}
