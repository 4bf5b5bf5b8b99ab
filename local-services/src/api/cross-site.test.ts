import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { CROSS_SITE_REFUSED } from '../http/cross-site.js';
import { JSON_TYPE_REQUIRED } from '../http/body.js';
import type { SeededShop } from '../seed/fixture.js';
import { CookieJar, request } from '../test-support/http.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { ADMIN, smallShop } from '../test-support/shop.js';

let s: TestServices;
let shop: SeededShop;
let jar: CookieJar;

const PRODUCT = JSON.stringify({ name: 'Kopi', price: 5000, cogs: 3000, stock: 4 });

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(smallShop());
  // The web edition's cookie session, signed in through its own origin.
  jar = new CookieJar();
  const signIn = await request('POST', `${s.urls.web}/auth/sign-in/email`, {
    headers: { origin: s.urls.web },
    jar,
    body: { email: ADMIN.email, password: ADMIN.password },
  });
  expect(signIn.status).toBe(200);
});

async function productCount(): Promise<number> {
  const list = await s.api('GET', '/products', shop.users[0].token, { store: shop.stores[0].id });
  return list.json.length;
}

// What a page of another site can send without a preflight: a form (text/plain or urlencoded) or a
// no-cors fetch, with the user's cookies.
describe('requests a page of another site sends', () => {
  it.each([
    ['a text/plain form', { origin: 'https://evil.test', 'content-type': 'text/plain' }, 403, CROSS_SITE_REFUSED],
    ['a JSON body from another origin', { origin: 'https://evil.test', 'content-type': 'application/json' }, 403, CROSS_SITE_REFUSED],
    ['an opaque origin', { origin: 'null', 'content-type': 'application/json' }, 403, CROSS_SITE_REFUSED],
    ['a look-alike of the web origin', { origin: 'http://localhost:4321.evil.test', 'content-type': 'application/json' }, 403, CROSS_SITE_REFUSED],
    ['cross-site metadata without an origin', { 'sec-fetch-site': 'cross-site', 'content-type': 'application/json' }, 403, CROSS_SITE_REFUSED],
    ['a text/plain body from the own origin', { origin: 'WEB', 'content-type': 'text/plain' }, 415, JSON_TYPE_REQUIRED],
    ['a urlencoded body without an origin', { 'content-type': 'application/x-www-form-urlencoded' }, 415, JSON_TYPE_REQUIRED],
    ['a body without a type', {}, 415, JSON_TYPE_REQUIRED],
  ])('refuses %s and changes nothing', async (_name, headers: Record<string, string>, status, error) => {
    const before = await productCount();
    if (headers.origin === 'WEB') headers.origin = s.urls.web;
    const answer = await request('POST', `${s.urls.web}/api/products`, {
      headers: { ...headers, 'x-lumaro-organization': shop.stores[0].id },
      jar,
      raw: PRODUCT,
    });
    expect(answer.status).toBe(status);
    expect(answer.json).toEqual({ error: error });
    expect(await productCount()).toBe(before);
  });

  it.each([
    ['the web origin', (t: TestServices) => ({ origin: t.urls.web })],
    ['the HTTPS web origin', (t: TestServices) => ({ origin: t.urls.webHttps })],
    ['the desktop window, cross-site', () => ({ origin: 'lumaro-app://localhost', 'sec-fetch-site': 'cross-site' })],
    ['no browser page', () => ({})],
  ])('serves a JSON request from %s', async (_name, headersOf) => {
    const answer = await request('POST', `${s.urls.web}/api/products`, {
      headers: { ...headersOf(s), 'content-type': 'application/json; charset=utf-8', 'x-lumaro-organization': shop.stores[0].id },
      jar,
      raw: PRODUCT,
    });
    expect(answer.status).toBe(201);
  });

  it('leaves reading requests from other sites to CORS', async () => {
    const answer = await request('GET', `${s.urls.api}/products`, {
      headers: { origin: 'https://evil.test', authorization: `Bearer ${shop.users[0].token}`, 'x-lumaro-organization': shop.stores[0].id },
    });
    expect(answer.status).toBe(200);
    expect(answer.headers['access-control-allow-origin']).toBeUndefined();
  });
});
