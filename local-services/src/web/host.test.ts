import { createHash } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { request } from '../test-support/http.js';
import { startTestServices, writeWebFixture, type TestServices } from '../test-support/services.js';

let s: TestServices;
const INLINE_SCRIPT = 'document.documentElement.dataset.ready = "1";';
const INDEX = `<!doctype html><title>lumaro</title><script>${INLINE_SCRIPT}</script><script type="module" src="/assets/app-1234.js"></script>`;

beforeAll(async () => {
  s = await startTestServices();
  writeWebFixture(s.webRoot, { 'index.html': INDEX, 'assets/app-1234.js': 'console.log(1)', 'favicon.svg': '<svg/>' });
  writeWebFixture(`${s.webRoot}-secret`, { 'secret.txt': 'rahasia' });
});
afterAll(async () => {
  await s.close();
});

describe('web edition host', () => {
  it.each([
    ['/', 200, INDEX],
    ['/kasir', 200, INDEX],
    ['/produk/12', 200, INDEX],
    ['/auth/callback', 200, INDEX],
    ['/auth/desktop-sign-in', 200, INDEX],
    ['/api/auth/callback', 200, INDEX],
    ['/assets/app-1234.js', 200, 'console.log(1)'],
    ['/assets/missing.js', 404, undefined],
    ['/..%2f' + 'web-secret/secret.txt', 404, undefined],
    ['/%2e%2e/web-secret/secret.txt', 404, undefined],
  ])('GET %s answers %i', async (path, status, body) => {
    const answer = await request('GET', `${s.urls.web}${path}`);
    expect(answer.status).toBe(status);
    if (body !== undefined) expect(answer.text).toBe(body);
    expect(answer.text).not.toContain('rahasia');
  });

  it('sets content types and caching by kind', async () => {
    const asset = await request('GET', `${s.urls.web}/assets/app-1234.js`);
    expect(asset.headers['content-type']).toMatch(/^text\/javascript/);
    expect(asset.headers['cache-control']).toContain('immutable');
    expect((await request('GET', `${s.urls.web}/kasir`)).headers['cache-control']).toBe('no-cache');
  });

  it.each([
    ['a page', '/kasir'],
    ['an asset', '/assets/app-1234.js'],
    ['a forwarded answer', '/api/'],
    ['a missing file', '/missing.png'],
  ])('sends the security headers with %s, HSTS on HTTPS only', async (_kind, path) => {
    for (const origin of [s.urls.web, s.urls.webHttps]) {
      const answer = await request('GET', `${origin}${path}`);
      expect(answer.headers['x-content-type-options']).toBe('nosniff');
      expect(answer.headers['referrer-policy']).toBe('strict-origin-when-cross-origin');
      expect(answer.headers['strict-transport-security']).toBe(origin === s.urls.webHttps ? 'max-age=31536000' : undefined);
      expect(answer.headers['content-security-policy']).toContain("frame-ancestors 'none'");
    }
  });

  it("allows the index's own inline script by its hash, and no other inline script", async () => {
    const policy = (await request('GET', `${s.urls.web}/kasir`)).headers['content-security-policy'] as string;
    const directives = new Map(policy.split('; ').map((d) => [d.split(' ')[0], d.split(' ').slice(1)] as const));
    const hash = `'sha256-${createHash('sha256').update(INLINE_SCRIPT).digest('base64')}'`;
    expect(directives.get('default-src')).toEqual(["'self'"]);
    expect(directives.get('script-src')).toEqual(["'self'", hash]);
    expect(directives.get('connect-src')).toEqual(expect.arrayContaining(["'self'", s.urls.api, s.urls.auth, 'http://127.0.0.1:47821']));
    expect(directives.get('object-src')).toEqual(["'none'"]);
  });

  it('forwards /api with the prefix stripped and /auth to the sign-in service, on both origins', async () => {
    for (const origin of [s.urls.web, s.urls.webHttps]) {
      expect((await request('GET', `${origin}/api/`)).json).toEqual({ message: 'Pelvin API' });
      expect((await request('GET', `${origin}/api/products/page`)).status).toBe(401);
      const session = await request('GET', `${origin}/auth/get-session`);
      expect(session.status).toBe(200);
      expect(session.json ?? null).toBeNull();
    }
  });

  it("forwards the sign-in service's own callback path below /auth/callback", async () => {
    const answer = await request('GET', `${s.urls.web}/auth/callback/google?code=x&state=y`);
    expect(answer.text).not.toBe(INDEX);
  });
});
