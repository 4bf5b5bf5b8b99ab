import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../seed/fixture.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { CASHIER, smallShop } from '../test-support/shop.js';

let s: TestServices;
let shop: SeededShop;
let admin: string;
let cashier: string;
let outsider: string;
let store: string;
let sale: number;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(smallShop());
  [admin, cashier, outsider] = shop.users.map((u) => u.token);
  store = shop.stores[0].id;
  sale = (
    await s.api('POST', '/transactions', admin, {
      body: { items: [{ product_id: shop.stores[0].products[2], quantity: 1 }], payment_method: 'cash' },
    })
  ).json.id;
});

describe('roles per store', () => {
  it.each([
    ['GET', '/transactions'],
    ['GET', '/transactions/page'],
    ['GET', '/transactions/{sale}'],
    ['PATCH', '/transactions/{sale}'],
    ['POST', '/transactions/{sale}/void'],
    ['GET', '/summary'],
    ['PATCH', '/organizations/{store}'],
    ['POST', '/organizations/{store}/members'],
  ])('a cashier is refused %s %s', async (method, path) => {
    const answer = await s.api(method, path.replace('{sale}', String(sale)).replace('{store}', store), cashier, {
      body: { reason: 'alasan panjang', items: [], name: 'x', email: 'x@y.z', role: 'user' },
    });
    expect(answer.status).toBe(403);
    expect(typeof answer.json.error).toBe('string');
  });

  it('lets a cashier sell and read the catalogue and discounts', async () => {
    const sold = await s.api('POST', '/transactions', cashier, {
      body: { items: [{ product_id: shop.stores[0].products[0], quantity: 1 }], payment_method: 'qris' },
    });
    expect(sold.status).toBe(201);
    expect((await s.api('GET', '/products/page?view=catalog', cashier)).status).toBe(200);
    expect((await s.api('GET', '/discounts/code/HALF', cashier)).json.percentage).toBe(50);
  });

  it('keeps the last admin of a store', async () => {
    const members = (await s.api('GET', `/organizations/${store}/members`, admin)).json;
    const own = members.find((m: any) => m.role === 'admin');
    expect((await s.api('PATCH', `/organizations/${store}/members/${own.id}`, admin, { body: { role: 'user' } })).status).toBe(409);
    expect((await s.api('DELETE', `/organizations/${store}/members/${own.id}`, admin)).status).toBe(409);
  });
});

describe('identity and store resolution', () => {
  it.each([
    ['no token', null],
    ['an unknown token', 'not-a-session'],
  ])('answers 401 with %s', async (_name, token) => {
    for (const path of ['/users/me', '/products/page', '/organizations']) {
      const answer = await s.api('GET', path, token);
      expect(answer.status).toBe(401);
      expect(typeof answer.json.error).toBe('string');
    }
  });

  it('refuses the store header of a store the user is not in', async () => {
    expect((await s.api('GET', '/products/page', outsider, { store })).status).toBe(403);
    expect((await s.api('GET', '/products/page', admin, { store: shop.stores[1].id })).status).toBe(403);
  });

  it('uses the header over the active store, and refuses when there is neither', async () => {
    const other = (await s.api('POST', '/organizations', admin, { body: { name: 'Cabang' } })).json;
    expect((await s.api('GET', '/products/page', admin, { store: other.id })).json.total).toBe(0);
    expect((await s.api('GET', '/products/page', admin)).json.total).toBe(3);
    await s.api('PATCH', '/organizations/active', admin, { body: { organizationId: null } });
    expect((await s.api('GET', '/organizations/active', admin)).json).toEqual({ organizationId: null });
    expect((await s.api('GET', '/products/page', admin)).status).toBe(400);
  });

  it('refuses to make a foreign store active', async () => {
    const answer = await s.api('PATCH', '/organizations/active', admin, { body: { organizationId: shop.stores[1].id } });
    expect(answer.status).toBe(403);
  });

  it('ends the bearer session on DELETE /users/session', async () => {
    expect((await s.api('GET', '/users/me', cashier)).json.email).toBe(CASHIER.email);
    expect((await s.api('DELETE', '/users/session', cashier)).status).toBe(204);
    expect((await s.api('GET', '/users/me', cashier)).status).toBe(401);
    expect((await s.api('DELETE', '/users/session', cashier)).status).toBe(401);
  });
});

describe('stores and members', () => {
  it('creates a store with its creator as admin, and adds a registered member once', async () => {
    const created = await s.api('POST', '/organizations', outsider, { body: { name: 'Warung Mawar', metadata: 'Jual bunga' } });
    expect(created.json).toMatchObject({ name: 'Warung Mawar', slug: 'warung-mawar', logo: '', metadata: 'Jual bunga' });
    const path = `/organizations/${created.json.id}/members`;
    const added = await s.api('POST', path, outsider, { body: { email: CASHIER.email, role: 'user' } });
    expect(added.status).toBe(201);
    expect(added.json).toMatchObject({ role: 'user', user: { email: CASHIER.email, image: null } });
    expect((await s.api('POST', path, outsider, { body: { email: CASHIER.email, role: 'user' } })).status).toBe(409);
    expect((await s.api('POST', path, outsider, { body: { email: 'nobody@x.id', role: 'user' } })).json.error).toMatch(/belum terdaftar/);
    expect((await s.api('GET', '/organizations', cashier)).json.map((o: any) => o.name)).toEqual(['Toko Uji', 'Warung Mawar']);
  });

  it('takes an image as the store logo and refuses other files', async () => {
    const boundary = 'batas';
    const form = (type: string) =>
      `--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="a"\r\nContent-Type: ${type}\r\n\r\nPNGDATA\r\n--${boundary}--\r\n`;
    const upload = (type: string) =>
      s.api('POST', `/organizations/${store}/logo/upload-url`, admin, {
        raw: form(type),
        headers: { 'content-type': `multipart/form-data; boundary=${boundary}` },
      });
    expect((await upload('text/plain')).status).toBe(400);
    const answer = await upload('image/png');
    expect(answer.status).toBe(200);
    expect((await s.api('GET', `/organizations/${store}`, admin)).json.logo).toBe(answer.json.url);
    const file = await s.api('GET', new URL(answer.json.url).pathname, null);
    expect([file.status, file.headers['content-type'], file.text]).toEqual([200, 'image/png', 'PNGDATA']);
    expect(file.headers['content-security-policy']).toContain('sandbox');
  });
});
