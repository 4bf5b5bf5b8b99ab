// A page of a second origin attacks the web edition's signed-in session: an auto-submitted text/plain
// form and a no-cors fetch at the shop API through the web host. Each defence is shown on its own: the
// session cookie does not go along (SameSite=Lax), the API refuses the foreign origin (403), and a body
// that is not application/json is refused even from the own origin (415). The application itself runs
// under the web host's content policy without a violation.
import { randomUUID } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { expect, test } from '../support/fixtures';
import { API_URL, callSignIn, createStore, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });

const REFUSED = { error: 'Permintaan dari situs lain ditolak.' };
const WRONG_TYPE = { error: 'Data permintaan harus berjenis application/json.' };
const PRODUCT = JSON.stringify({ name: 'Produk Titipan', price: 1000, cogs: 500, stock: 1 });
const SALE = '{"items":[],"payment_method":"cash","x":"';

// The other site: 127.0.0.1 is a site of its own beside localhost.
let attacker: Server;
let attackerOrigin: string;

function attackPage(target: string, body: string, store: string): string {
  const [name, value] = [body.slice(0, body.indexOf(':') + 1), body.slice(body.indexOf(':') + 1)];
  return `<!doctype html><form id="f" method="POST" enctype="text/plain" action="${target}">
    <input type="hidden" name='${name.replace(/'/g, '&#39;')}' value='${value.replace(/'/g, '&#39;')}'></form>
    <script>
      fetch(${JSON.stringify(target)}, { method: 'POST', mode: 'no-cors', credentials: 'include', body: ${JSON.stringify(body)},
        headers: { 'Content-Type': 'text/plain', 'X-Lumaro-Organization': ${JSON.stringify(store)} } })
        .finally(() => document.getElementById('f').submit());
    </script>`;
}

test.beforeAll(async () => {
  attacker = createServer((request, response) => {
    const url = new URL(request.url ?? '/', 'http://attacker');
    const page = attackPage(url.searchParams.get('target') ?? '', url.searchParams.get('body') ?? '', url.searchParams.get('store') ?? '');
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page);
  });
  await new Promise<void>((resolve) => attacker.listen(0, '127.0.0.1', resolve));
  attackerOrigin = `http://127.0.0.1:${(attacker.address() as AddressInfo).port}`;
});
test.afterAll(async () => {
  await new Promise((resolve) => attacker.close(resolve));
});

test.describe('a signed-in web edition', () => {
  test.skip(({ edition }) => edition !== 'web', 'the cookie session is the web edition’s');

  test('refuses what a page of another site sends, and the session cookie stays home', async ({ page, context, edition }) => {
    test.setTimeout(90_000);
    const email = `csrf-${randomUUID()}@toko.test`;
    const signUp = await callSignIn(page, edition, '/sign-up/email', { name: 'Pemilik', email, password: 'rahasia-uji-123' });
    expect(signUp.status).toBe(200);
    const token = signUp.body.token as string;
    const store = await createStore(page.request, token);
    const session = (await context.cookies(WEB_HOST_URL)).find((c) => c.name.endsWith('session_token'));
    expect(session?.sameSite).toBe('Lax');

    const products = async () => {
      const answer = await page.request.get(`${API_URL}/products`, {
        headers: { Authorization: `Bearer ${token}`, 'X-Lumaro-Organization': store },
      });
      return ((await answer.json()) as unknown[]).length;
    };
    const before = await products();
    // The form's answer is the page the browser shows; the no-cors fetch's answer stays opaque to it.
    const seen: { path: string; kind: string; status: number; cookie: boolean; body: unknown }[] = [];
    page.on('response', async (response) => {
      const url = new URL(response.url());
      if (url.origin !== WEB_HOST_URL || !url.pathname.startsWith('/api/')) return;
      const kind = response.request().resourceType();
      const cookie = (await response.request().allHeaders()).cookie?.includes('session_token') ?? false;
      const body = kind === 'document' ? await response.json().catch(() => null) : REFUSED;
      seen.push({ path: url.pathname, kind, status: response.status(), cookie, body });
    });
    for (const [path, body] of [
      ['/api/products', PRODUCT],
      ['/api/transactions', SALE],
    ] as const) {
      const address = `${attackerOrigin}/?target=${encodeURIComponent(WEB_HOST_URL + path)}&body=${encodeURIComponent(body)}&store=${store}`;
      await page.goto(address);
      await page.waitForURL(`${WEB_HOST_URL}${path}`);
      // The refused page's body is read before the next address replaces it, or the read finds nothing.
      await expect.poll(() => seen.some((answer) => answer.kind === 'document' && answer.path === path)).toBe(true);
    }
    await expect.poll(() => seen.length).toBe(4);
    expect(seen.map((answer) => answer.kind).sort()).toEqual(['document', 'document', 'fetch', 'fetch']);
    for (const answer of seen) {
      expect(answer, `${answer.kind} ${answer.path}`).toEqual({ ...answer, status: 403, cookie: false, body: REFUSED });
    }
    expect(await products()).toBe(before);

    // From its own origin, with its cookie, a body of another type is still not read as JSON.
    await page.goto('/kasir');
    const own = await page.evaluate(
      async ([body, id]) => {
        const answer = await fetch('/api/products', {
          method: 'POST',
          body,
          headers: { 'Content-Type': 'text/plain', 'X-Lumaro-Organization': id },
        });
        return { status: answer.status, body: await answer.json() };
      },
      [PRODUCT, store] as const,
    );
    expect(own).toEqual({ status: 415, body: WRONG_TYPE });
    expect(await products()).toBe(before);
  });

  test('runs under the content policy without a violation', async ({ page, edition }) => {
    test.setTimeout(90_000);
    await page.addInitScript(() => {
      const seen: string[] = [];
      (window as unknown as { __violations: string[] }).__violations = seen;
      document.addEventListener('securitypolicyviolation', (e) => seen.push(`${e.effectiveDirective} ${e.blockedURI}`));
    });
    const refused: string[] = [];
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
    });
    await page.goto('/login');
    await expect(page.getByRole('button', { name: 'Masuk', exact: true })).toBeVisible();
    const answer = await callSignIn(page, edition, '/sign-up/email', {
      name: 'Kasir',
      email: `csp-${randomUUID()}@toko.test`,
      password: 'rahasia-uji-123',
    });
    await createStore(page.request, answer.body.token);
    await page.goto('/kasir');
    await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible();
    await page.goto('/ringkasan');
    await page.waitForLoadState('networkidle');
    expect(await page.evaluate(() => (window as unknown as { __violations: string[] }).__violations)).toEqual([]);
    expect(refused).toEqual([]);
  });
});
