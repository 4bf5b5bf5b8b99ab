import type { IncomingMessage, ServerResponse } from 'node:http';
import { describe, expect, it } from 'vitest';
import { applyCors } from './cors.js';

function answerTo(origin: string) {
  const headers: Record<string, string> = {};
  const req = { method: 'GET', headers: { origin } } as unknown as IncomingMessage;
  const res = { setHeader: (name: string, value: string) => (headers[name.toLowerCase()] = value) } as unknown as ServerResponse;
  applyCors(req, res, ['lumaro-app://localhost']);
  return headers;
}

describe('CORS answers', () => {
  it("let the app's pages read the session header and the edge's cf-ray", () => {
    const exposed = answerTo('lumaro-app://localhost')['access-control-expose-headers'].split(/,\s*/);
    expect(exposed).toEqual(expect.arrayContaining(['set-auth-token', 'cf-ray']));
  });

  it('expose nothing to another origin', () => {
    expect(answerTo('https://elsewhere.example')).toEqual({});
  });
});
