// Forwards a request to another of the local services and streams its answer back.
import http, { type IncomingMessage, type ServerResponse } from 'node:http';
import https from 'node:https';
import { sendJson } from './serve.js';

const HOP_BY_HOP = ['connection', 'keep-alive', 'transfer-encoding', 'upgrade', 'proxy-connection', 'te', 'trailer'];

export function forward(req: IncomingMessage, res: ServerResponse, target: URL, body?: Buffer): Promise<void> {
  return new Promise((resolve) => {
    const headers: Record<string, string | string[]> = {};
    for (const [name, value] of Object.entries(req.headers)) {
      if (value !== undefined && !HOP_BY_HOP.includes(name)) headers[name] = value;
    }
    headers.host = target.host;
    if (body) {
      headers['content-length'] = String(body.length);
      delete headers['transfer-encoding'];
    }
    const client = target.protocol === 'https:' ? https : http;
    const upstream = client.request(
      target,
      // Our own services only, on loopback, with the certificate made at start-up.
      { method: req.method, headers, rejectUnauthorized: false },
      (answer) => {
        const out: Record<string, string | string[]> = {};
        for (const [name, value] of Object.entries(answer.headers)) {
          if (value !== undefined && !HOP_BY_HOP.includes(name)) out[name] = value;
        }
        res.writeHead(answer.statusCode ?? 502, out);
        answer.pipe(res);
        answer.on('end', resolve);
        answer.on('error', () => {
          res.destroy();
          resolve();
        });
      },
    );
    upstream.on('error', (error: NodeJS.ErrnoException) => {
      // A connection the upstream dropped is passed on as a dropped connection.
      if (res.headersSent || error.code !== 'ECONNREFUSED') req.socket.destroy();
      else sendJson(res, 502, { error: 'Layanan tujuan tidak dapat dihubungi.' });
      resolve();
    });
    req.on('aborted', () => upstream.destroy());
    if (body) upstream.end(body);
    else req.pipe(upstream);
  });
}
