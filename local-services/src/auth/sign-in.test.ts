import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { CookieJar, request } from '../test-support/http.js';
import { startTestServices, type TestServices } from '../test-support/services.js';

let s: TestServices;
const STATE = '0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9';

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  await s.control('POST', '/reset', {});
});

const origin = (o: string) => ({ origin: o });

describe('e-mail and password', () => {
  it("signs up, signs in, and the session token works as the API's bearer token until sign-out", async () => {
    const jar = new CookieJar();
    const headers = origin('lumaro-app://localhost');
    const up = await request('POST', `${s.urls.authBase}/sign-up/email`, {
      headers,
      body: { name: 'Sari', email: 'sari@contoh.id', password: 'kata-sandi-1' },
    });
    expect(up.status).toBe(200);
    const signIn = await request('POST', `${s.urls.authBase}/sign-in/email`, {
      headers,
      jar,
      body: { email: 'sari@contoh.id', password: 'kata-sandi-1' },
    });
    expect(signIn.status).toBe(200);
    expect(signIn.headers['access-control-allow-origin']).toBe('lumaro-app://localhost');
    expect(signIn.headers['access-control-allow-credentials']).toBe('true');
    // A test client sends no fetch metadata: a first-party request, whose cookie stays Lax.
    expect(signIn.headers['set-cookie']?.join(';')).toMatch(/session_token=.*SameSite=Lax/i);

    const session = await request('GET', `${s.urls.authBase}/get-session`, { headers, jar });
    const token = session.json.session.token;
    expect(token).toBe(signIn.json.token);
    const me = await s.api('GET', '/users/me', token);
    expect(me.json).toEqual({ id: session.json.user.id, email: 'sari@contoh.id', name: 'Sari', image: null, role: 'user' });

    expect((await request('POST', `${s.urls.authBase}/sign-out`, { headers, jar, body: {} })).status).toBe(200);
    expect((await s.api('GET', '/users/me', token)).status).toBe(401);
  });

  // Only the desktop window's cross-site calls get cookies that go along on cross-site requests.
  it.each([
    ['lumaro-app://localhost', 'cross-site', 'cors', 'None', true],
    ['lumaro-app://localhost', 'same-site', 'cors', 'Lax', false],
    ['lumaro-app://localhost', 'same-origin', 'cors', 'Lax', false],
    ['http://localhost:4321', 'same-site', 'cors', 'Lax', false],
  ])('cookies of a request from %s, %s %s: SameSite=%s, partitioned %s', async (from, site, mode, sameSite, partitioned) => {
    const answer = await request('POST', `${s.urls.authBase}/sign-up/email`, {
      headers: { origin: from, 'sec-fetch-site': site, 'sec-fetch-mode': mode },
      body: { name: 'P', email: `p-${from.length}-${site}-${mode}@contoh.id`, password: 'kata-sandi-1' },
    });
    const cookies = answer.headers['set-cookie'] ?? [];
    expect(cookies.length).toBeGreaterThan(0);
    expect(cookies.every((c) => new RegExp(`;\\s*SameSite=${sameSite}(;|$)`, 'i').test(c))).toBe(true);
    expect(cookies.filter((c) => /samesite=/i.test(c)).length).toBe(cookies.length);
    expect(cookies.every((c) => /;\s*Partitioned/i.test(c))).toBe(partitioned);
  });

  it('refuses a wrong password with a message', async () => {
    await request('POST', `${s.urls.authBase}/sign-up/email`, {
      headers: origin('http://localhost:4321'),
      body: { name: 'A', email: 'a@contoh.id', password: 'kata-sandi-1' },
    });
    const answer = await request('POST', `${s.urls.authBase}/sign-in/email`, {
      headers: origin('http://localhost:4321'),
      body: { email: 'a@contoh.id', password: 'salah-sekali' },
    });
    expect(answer.status).toBe(401);
    expect(typeof answer.json.message).toBe('string');
  });
});

// The browser's journey of the desktop sign-in, on the web host's origin.
async function googleSignIn(jar: CookieJar, email: string): Promise<string> {
  const web = s.urls.web;
  const start = await request('POST', `${web}/auth/sign-in/social`, {
    headers: origin(web),
    jar,
    body: { provider: 'google', callbackURL: `${web}/auth/callback?nativeState=${STATE}`, disableRedirect: true },
  });
  expect(start.status).toBe(200);
  const page = new URL(start.json.url);
  expect(page.protocol).toBe('https:');
  expect(page.origin).toBe(s.urls.auth);
  expect((await request('GET', page.href, { jar })).text).toContain('Pilih akun Google');
  const approve = await request('POST', `${page.origin}${page.pathname}`, {
    jar,
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    raw: new URLSearchParams({
      redirect_uri: page.searchParams.get('redirect_uri')!,
      state: page.searchParams.get('state')!,
      email,
      name: 'Budi',
    }).toString(),
  });
  expect(approve.status).toBe(302);
  const callback = await request('GET', approve.headers.location!, { jar });
  expect(callback.status).toBe(302);
  return callback.headers.location!;
}

describe('Google stand-in through the web host', () => {
  it('completes the social sign-in, and the native session gives a token the API accepts', async () => {
    const jar = new CookieJar();
    const back = await googleSignIn(jar, 'budi@gmail.test');
    expect(back).toBe(`${s.urls.web}/auth/callback?nativeState=${STATE}`);
    const refused = await request('GET', `${s.urls.web}/auth/native-session`, { jar });
    expect(refused.status).toBe(400);
    const session = await request('GET', `${s.urls.web}/auth/native-session?neon_auth_session_verifier=v1`, {
      jar,
      headers: { 'x-lumaro-native-transfer': STATE },
    });
    expect(session.status).toBe(200);
    expect(session.headers['cache-control']).toBe('no-store');
    const me = await s.api('GET', '/users/me', session.json.session.token);
    expect(me.json.email).toBe('budi@gmail.test');
  });

  it('refuses a callback address outside the trusted origins', async () => {
    const answer = await request('POST', `${s.urls.web}/auth/sign-in/social`, {
      headers: origin(s.urls.web),
      body: { provider: 'google', callbackURL: 'https://elsewhere.example/auth/callback', disableRedirect: true },
    });
    expect(answer.status).toBe(403);
    // The sign-in page recognises this refusal by its message.
    expect(answer.json.message).toMatch(/invalid callback/i);
  });

  it('refuses a stand-in approval aimed at another address', async () => {
    const answer = await request('POST', `${s.urls.auth}/stand-in-google/authorize`, {
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      raw: new URLSearchParams({ redirect_uri: 'https://elsewhere.example/cb', state: 'x', email: 'a@b.cd' }).toString(),
    });
    expect(answer.status).toBe(400);
  });
});

describe('legacy bridge', () => {
  it("turns a valid token into the web host's cookie session and answers 401 for an unknown one", async () => {
    const signUp = await request('POST', `${s.urls.authBase}/sign-up/email`, {
      headers: origin(s.urls.web),
      body: { name: 'Lama', email: 'lama@contoh.id', password: 'kata-sandi-1' },
    });
    const jar = new CookieJar();
    const bridged = await request('POST', `${s.urls.web}/auth/bridge`, {
      headers: origin(s.urls.web),
      jar,
      body: { token: signUp.json.token },
    });
    expect(bridged.status).toBe(200);
    const session = await request('GET', `${s.urls.web}/auth/get-session`, { jar });
    expect(session.json.user.email).toBe('lama@contoh.id');
    // The web edition's cookie session reaches the API through the host.
    expect((await request('GET', `${s.urls.web}/api/users/me`, { jar })).json.email).toBe('lama@contoh.id');
    const unknown = await request('POST', `${s.urls.web}/auth/bridge`, { headers: origin(s.urls.web), body: { token: 'tidak-ada' } });
    expect(unknown.status).toBe(401);
  });
});
