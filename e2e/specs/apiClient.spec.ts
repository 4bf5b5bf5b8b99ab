import { fakeServices, SHELL_API_ORIGIN, STORE_ID } from '../support/fakeServices';
import { expect, test } from '../support/fixtures';

// The store provider reads and writes through the one request function; each edition addresses
// and authenticates the API its own way.
test('store requests follow the edition', async ({ page, context, baseURL, edition }) => {
  const services = await fakeServices(
    context,
    { user: { id: 'u-1', email: 'a@toko.test', name: 'A' }, storeRole: 'admin', activeStoreId: null, token: 'tok-e2e' },
    baseURL!,
  );
  const requestUrls: string[] = [];
  page.on('request', (request) => requestUrls.push(request.url()));
  await page.goto('/produk');
  await expect(page.getByRole('heading', { name: 'Produk' })).toBeVisible();

  // The shell edition checks its token on `/users/me` first.
  services.apiCalls.splice(0, services.apiCalls.length, ...services.apiCalls.filter((call) => call.path.startsWith('/organizations')));
  expect(services.apiCalls.map((call) => `${call.method} ${call.path}`)).toEqual([
    'GET /organizations',
    'GET /organizations/active',
    'PATCH /organizations/active',
    `GET /organizations/${STORE_ID}/members`,
  ]);
  const patch = services.apiCalls[2];
  expect(JSON.parse(patch.body!)).toEqual({ organizationId: STORE_ID });
  expect(patch.headers['content-type']).toBe('application/json');
  for (const call of services.apiCalls) expect(call.headers.accept).toBe('application/json');

  const apiUrls = requestUrls.filter((url) => url.includes('/organizations'));
  if (edition === 'shell') {
    expect(apiUrls.every((url) => url.startsWith(`${SHELL_API_ORIGIN}/organizations`))).toBe(true);
    for (const call of services.apiCalls) {
      expect(call.headers.authorization).toBe('Bearer tok-e2e');
      expect(call.headers['x-lumaro-organization']).toBeUndefined();
    }
  } else {
    expect(apiUrls.every((url) => url.startsWith(`${baseURL}/api/organizations`))).toBe(true);
    for (const call of services.apiCalls) expect(call.headers.authorization).toBeUndefined();
  }
});
