// An outside AI app connecting to a shop through the consent page, with the MCP SDK's own client in the test
// process: registration, the consent page in the browser, the code exchange, a read tool's answer, a refused
// write, the connection and its tool call in the MCP tab, and revocation cutting the app off. Also the refusal,
// an expired ticket and a redirect that must never be followed.
import { randomUUID } from 'node:crypto';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { UnauthorizedError } from '@modelcontextprotocol/sdk/client/auth.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import type { APIRequestContext, Page } from '@playwright/test';
import { connectTestApp, MemoryOAuthProvider, testAppMetadata, TEST_APP_REDIRECT } from '../../local-services/src/test-support/mcp-client';
import { expect as baseExpect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const expect = baseExpect.configure({ timeout: 15_000 });
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-toko-mcp-123';
// The issuer's own name for the API, as outside apps are given it.
const MCP_URL = 'http://localhost:4322/mcp';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
// Seeding hashes a password, and the first test runs the whole exchange: give them room on a busy machine.
test.describe.configure({ timeout: 120_000 });

interface Admin {
  email: string;
  storeId: string;
}

async function seedAdmin(request: APIRequestContext): Promise<Admin> {
  const email = `admin-mcp-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Admin MCP' }],
        stores: [
          {
            name: 'Warung MCP',
            members: [{ email, role: 'admin' }],
            products: [
              { name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 },
              { name: 'Gula Pasir 1 kg', price: 17_500, cogs: 15_000, stock: 2 },
              { name: 'Teh Celup', price: 8_000, cogs: 6_000, stock: 9 },
            ],
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  return { email, storeId: seeded.stores[0].id };
}

// The SDK client registers and starts the authorization; the address it would open in a browser is kept.
async function startApp(name: string) {
  const provider = new MemoryOAuthProvider(testAppMetadata(name, 'lumaro:read'));
  const transport = new StreamableHTTPClientTransport(new URL(MCP_URL), { authProvider: provider });
  await expect(new Client({ name: 'e2e', version: '1' }).connect(transport)).rejects.toThrow(UnauthorizedError);
  return { provider, transport, authorizationUrl: provider.authorizationUrl!.href };
}

// The app's redirect address answers in the browser, so the page's navigation there can be seen.
async function catchAppRedirect(page: Page): Promise<() => Promise<URL>> {
  let reached: (url: URL) => void;
  const arrived = new Promise<URL>((resolve) => (reached = resolve));
  await page.route(`${TEST_APP_REDIRECT}**`, async (route) => {
    reached(new URL(route.request().url()));
    await route.fulfill({ status: 200, contentType: 'text/plain', body: 'ok' });
  });
  return () => arrived;
}

async function signIn(page: Page, edition: string, admin: Admin) {
  expect((await callSignIn(page, edition, '/sign-in/email', { email: admin.email, password: PASSWORD })).status).toBe(200);
}

const approveBodies = async (request: APIRequestContext, admin: Admin) =>
  (
    (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(admin.email)}`)).json()) as {
      method: string;
      path: string;
      body: unknown;
    }[]
  )
    .filter((r) => r.method === 'POST' && r.path.endsWith('/oauth/approve'))
    .map((r) => (typeof r.body === 'string' ? JSON.parse(r.body) : r.body) as Record<string, unknown>);

test('an AI app is allowed through the consent page, reads the chosen store, shows in the MCP tab and is cut off by revocation', async ({
  page,
  edition,
  request,
}) => {
  test.skip(edition !== 'web', 'the shell edition hands the redirect to its URL opener (next test)');
  const admin = await seedAdmin(request);
  await signIn(page, edition, admin);
  const app = await startApp('Claude Desktop');
  const redirected = await catchAppRedirect(page);

  await page.goto(app.authorizationUrl);
  await expect(page).toHaveURL(/\/ai-connect\/authorize\?ticket=/);
  await expect(page.getByRole('heading', { name: 'Izinkan Claude Desktop mengakses Lumaro?' })).toBeVisible();
  await expect(page.getByText(`Masuk sebagai ${admin.email}.`, { exact: false })).toBeVisible();
  const store = page.getByRole('combobox', { name: 'Toko' });
  await expect(store.getByRole('option')).toHaveText(['Warung MCP']);
  await store.selectOption({ label: 'Warung MCP' });
  await expect(page.getByText(/^Menambah atau mengedit produk/)).toHaveCount(0);
  await page.getByRole('button', { name: 'Izinkan akses' }).click();
  const back = await redirected();
  await page.waitForURL(`${TEST_APP_REDIRECT}**`);
  expect((await approveBodies(request, admin)).map((b) => b.organization_id)).toEqual([admin.storeId]);

  await app.transport.finishAuth(back.searchParams.get('code')!);
  const { client } = await connectTestApp(MCP_URL, app.provider);
  const overview = await client.callTool({ name: 'store_overview', arguments: {} });
  expect(JSON.parse((overview.content as { text: string }[])[0].text)).toMatchObject({ name: 'Warung MCP', products: 3, low_stock: 2 });
  const write = await client.callTool({
    name: 'adjust_stock',
    arguments: { product_id: 1, expected_stock: 40, new_stock: 1, reason: 'x' },
  });
  expect(write.isError).toBe(true);

  await page.goto('/ai-connect');
  await page.getByRole('tab', { name: 'MCP' }).click();
  const panel = page.getByRole('tabpanel', { name: 'MCP' });
  await expect(panel.getByText('Claude Desktop', { exact: true })).toBeVisible();
  await expect(panel.getByText('Warung MCP · Terverifikasi · Baca')).toBeVisible();
  await expect(panel.getByText(/^Claude Desktop · store_overview · /)).toBeVisible();
  await expect(panel.getByRole('textbox', { name: 'URL server MCP' })).toHaveValue(MCP_URL);

  await panel.getByRole('button', { name: 'Putuskan Koneksi' }).click();
  await expect(panel.getByText('Warung MCP · Terputus · Baca')).toBeVisible();
  await expect(panel.getByRole('button', { name: 'Hubungkan ulang' })).toBeEnabled();
  await expect(client.callTool({ name: 'store_overview', arguments: {} })).rejects.toThrow();
});

test('refusing sends no store, and the app is sent back with access_denied', async ({ page, edition, request, shell }) => {
  const admin = await seedAdmin(request);
  await signIn(page, edition, admin);
  const app = await startApp('Cursor');
  const redirected = edition === 'web' ? await catchAppRedirect(page) : null;
  await page.goto(app.authorizationUrl);
  await expect(page.getByRole('combobox', { name: 'Toko' })).toHaveValue(admin.storeId);
  await page.getByRole('button', { name: 'Tolak' }).click();
  // The desktop shell's web view stays in the app: the address goes to the shell's URL opener.
  const back = redirected
    ? await redirected()
    : await expect
        .poll(() => shell!.openedUrls.at(-1) ?? '')
        .toContain(TEST_APP_REDIRECT)
        .then(() => new URL(shell!.openedUrls.at(-1)!));
  expect(back.searchParams.get('error')).toBe('access_denied');
  expect(back.searchParams.has('code')).toBe(false);
  if (edition === 'shell') expect(new URL(page.url()).pathname).toBe('/ai-connect/authorize');
  expect(await approveBodies(request, admin)).toEqual([{ ticket: expect.any(String), approved: false }]);
});

test('an expired ticket shows the expired request with no buttons', async ({ page, edition, request }) => {
  const admin = await seedAdmin(request);
  await signIn(page, edition, admin);
  const ticket = `${Buffer.from(JSON.stringify({ exp: Date.now() - 1_000, client_name: 'Claude', scope: 'lumaro:read' })).toString('base64url')}.sig`;
  await page.goto(`/ai-connect/authorize?ticket=${encodeURIComponent(ticket)}`);
  await expect(page.getByRole('heading', { name: 'Permintaan kedaluwarsa' })).toBeVisible();
  await expect(page.getByRole('button')).toHaveCount(0);
});

test('a javascript: redirect from the service is never followed', async ({ page, edition, request, shell }) => {
  const admin = await seedAdmin(request);
  await signIn(page, edition, admin);
  const app = await startApp('Claude');
  await page.route('**/oauth/approve', (route) =>
    route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ redirect: 'javascript:window.__followed=1' }) }),
  );
  await page.goto(app.authorizationUrl);
  await page.getByRole('button', { name: 'Izinkan akses' }).click();
  await expect(page.getByRole('alert')).toContainText('Izin gagal diproses.');
  expect(await page.evaluate(() => (window as { __followed?: number }).__followed)).toBeUndefined();
  expect(shell?.openedUrls ?? []).toEqual([]);
  await expect(page.getByRole('button', { name: 'Izinkan akses' })).toBeEnabled();
});
