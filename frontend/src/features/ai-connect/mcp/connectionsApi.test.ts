import { describe, expect, it } from 'vitest';
import { CONNECTION_TEXTS, connectionsFailureText } from './connectionsApi';

const answer = (status: number, body = '', headers: Record<string, string> = {}) => new Response(body, { status, headers });

describe('connectionsFailureText', () => {
  it.each([
    ['404', answer(404), CONNECTION_TEXTS.notProvided],
    ['503', answer(503), CONNECTION_TEXTS.notEnabled],
    ['401', answer(401, 'error code: 1010'), CONNECTION_TEXTS.signIn],
    ['403 of the sign-in', answer(403, '{"error":"Hanya admin"}'), CONNECTION_TEXTS.signIn],
    ['403 of the firewall with its ray', answer(403, 'error code: 1010', { 'cf-ray': '8f1e2d3c4b5a6978-SIN' }), `${CONNECTION_TEXTS.firewall} Ray ID: 8f1e2d3c4b5a6978-SIN.`],
    ['403 of the firewall without a ray', answer(403, '<h1>Error 1010</h1> Access denied'), CONNECTION_TEXTS.firewall],
    ['403 naming the banned signature in capitals', answer(403, 'BROWSER_SIGNATURE_BANNED'), CONNECTION_TEXTS.firewall],
    ['403 with 1010 inside a longer number', answer(403, 'error code: 10100', { 'cf-ray': 'r1' }), CONNECTION_TEXTS.signIn],
    ['500', answer(500), CONNECTION_TEXTS.other],
    ['429', answer(429), CONNECTION_TEXTS.other],
  ])('%s', async (_what, response, text) => {
    expect(await connectionsFailureText(response)).toBe(text);
  });
});
