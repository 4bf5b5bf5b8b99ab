import type { IncomingMessage, ServerResponse } from 'node:http';

export const ALLOWED_ORIGINS = [
  'lumaro-app://localhost',
  'http://lumaro.localhost',
  'https://lumaro.localhost',
  'http://localhost:4321',
  'https://localhost:4324',
  'http://localhost:5173',
];

const ALLOWED_HEADERS = [
  'Authorization',
  'Content-Type',
  'Accept',
  'X-Lumaro-Organization',
  'X-Lumaro-User',
  'X-Lumaro-History-Owner',
  'X-Lumaro-Native-Transfer',
].join(', ');
const ALLOWED_METHODS = 'GET, POST, PATCH, PUT, DELETE, OPTIONS';

// Sets the CORS answer headers; answers a preflight and reports whether it did.
export function applyCors(req: IncomingMessage, res: ServerResponse, origins: string[]): boolean {
  const origin = req.headers.origin;
  if (origin && origins.includes(origin)) {
    res.setHeader('Access-Control-Allow-Origin', origin);
    res.setHeader('Access-Control-Allow-Credentials', 'true');
    res.setHeader('Vary', 'Origin');
    // cf-ray names the edge firewall's refusal, which the MCP tab shows with its Ray ID.
    res.setHeader('Access-Control-Expose-Headers', 'set-auth-token, cf-ray');
  }
  if (req.method === 'OPTIONS' && req.headers['access-control-request-method']) {
    res.setHeader('Access-Control-Allow-Methods', ALLOWED_METHODS);
    res.setHeader('Access-Control-Allow-Headers', ALLOWED_HEADERS);
    res.setHeader('Access-Control-Max-Age', '600');
    res.statusCode = 204;
    res.end();
    return true;
  }
  return false;
}
