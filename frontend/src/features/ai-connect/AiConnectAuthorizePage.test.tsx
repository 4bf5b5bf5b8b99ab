// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import AiConnectAuthorizePage from './AiConnectAuthorizePage';

const session = vi.hoisted(() => ({ user: { id: 'u1', email: 'admin@warung.test' } as { id: string; email: string } | null, store: { id: 's2' }, desktop: false }));
vi.mock('@/lib/api/authHeaders', () => ({ authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: session.user }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ currentOrganization: session.store }) }));
vi.mock('@/lib/shell/isDesktopShell', () => ({ isDesktopShell: () => session.desktop }));
const opened = vi.hoisted(() => ({ external: [] as string[], left: [] as string[] }));
vi.mock('@/lib/shell/openExternalUrl', () => ({ openExternalUrl: async (url: string) => void opened.external.push(url) }));
vi.mock('./mcp/consent/leavePage', () => ({ leavePage: (url: string) => void opened.left.push(url) }));

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
const segment = (value: unknown) => btoa(JSON.stringify(value)).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
const ticket = (value: Record<string, unknown> = {}) => `${segment({ exp: Date.now() + 600_000, client_name: 'Claude', scope: 'lumaro:read', ...value })}.sig`;

const STORES = [
  { id: 's1', name: 'Warung Sari' },
  { id: 's2', name: 'Toko Dua' },
];
let stores: () => Response | Promise<Response>;
let approve: () => Response | Promise<Response>;
let posts: Record<string, unknown>[];

beforeEach(() => {
  session.user = { id: 'u1', email: 'admin@warung.test' };
  session.store = { id: 's2' };
  session.desktop = false;
  opened.external = [];
  opened.left = [];
  posts = [];
  stores = () => json(STORES);
  approve = () => json({ redirect: 'https://claude.ai/api/mcp/auth_callback?code=c1&state=st' });
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      // The web edition's /api prefix, or the API's own address in the desktop shell.
      const path = url.replace(/^https?:\/\/[^/]+/, '').replace(/^\/api\//, '/');
      if (path === '/ai-connect/eligible-stores') return stores();
      if (path === '/oauth/approve') {
        posts.push(JSON.parse(String(init.body)));
        return approve();
      }
      return json({}, 404);
    }),
  );
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function open(ticketText: string | null) {
  const search = ticketText === null ? '' : `?ticket=${encodeURIComponent(ticketText)}`;
  render(
    <MemoryRouter initialEntries={[`/ai-connect/authorize${search}`]}>
      <AiConnectAuthorizePage />
    </MemoryRouter>,
  );
}
const allow = () => screen.getByRole('button', { name: 'Izinkan akses' });
const refuse = () => screen.getByRole('button', { name: 'Tolak' });
const isDisabled = (element: HTMLElement) => (element as HTMLButtonElement).disabled;
const storesShown = () => waitFor(() => expect(isDisabled(allow())).toBe(false));

describe('the consent page', () => {
  it.each([
    ['no ticket', null],
    ['an unreadable ticket', 'abc.def'],
    ['an expired ticket', ticket({ exp: Date.now() - 1 })],
    ['a ticket with exp in seconds', ticket({ exp: Math.floor(Date.now() / 1000) + 600 })],
  ])('shows the expired request for %s, with no buttons', (_what, text) => {
    open(text);
    expect(screen.getByRole('heading', { name: 'Permintaan kedaluwarsa' })).toBeTruthy();
    expect(screen.getByText('Kembali ke aplikasi AI dan ulangi koneksi.')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('names the app and the user, lists the write and print access only for lumaro:write, and shows the name as text', async () => {
    open(ticket({ client_name: '<img src=x onerror="window.__x=1">', scope: 'lumaro:read lumaro:write' }));
    expect(screen.getByRole('heading', { name: 'Izinkan <img src=x onerror="window.__x=1"> mengakses Lumaro?' })).toBeTruthy();
    expect(screen.getByText(/^Masuk sebagai admin@warung\.test\. Pilih toko/)).toBeTruthy();
    expect(screen.getByText(/^Menambah atau mengedit produk/)).toBeTruthy();
    expect(screen.getByText(/^Memasukkan laporan ke antrean cetak/)).toBeTruthy();
    await storesShown();
    expect((window as { __x?: number }).__x).toBeUndefined();
    cleanup();
    open(ticket({ client_name: undefined, scope: 'lumaro:read lumaro:writer' }));
    expect(screen.getByRole('heading', { name: 'Izinkan aplikasi AI mengakses Lumaro?' })).toBeTruthy();
    expect(screen.getByText(/^Membaca produk, stok/)).toBeTruthy();
    expect(screen.queryByText(/^Menambah atau mengedit produk/)).toBeNull();
    await storesShown();
  });

  it('allows for the current store when eligible, sending the ticket as received, and leaves for the redirect', async () => {
    const text = ticket();
    open(text);
    await storesShown();
    expect((screen.getByRole('combobox', { name: 'Toko' }) as HTMLSelectElement).value).toBe('s2');
    fireEvent.click(allow());
    await waitFor(() => expect(opened.left).toEqual(['https://claude.ai/api/mcp/auth_callback?code=c1&state=st']));
    expect(posts).toEqual([{ ticket: text, organization_id: 's2', approved: true }]);
    expect(isDisabled(allow())).toBe(true);
    expect(isDisabled(refuse())).toBe(true);
  });

  it('sends the store picked, else the first eligible one when the current store is not', async () => {
    session.store = { id: 'elsewhere' };
    open(ticket());
    await storesShown();
    expect((screen.getByRole('combobox', { name: 'Toko' }) as HTMLSelectElement).value).toBe('s1');
    fireEvent.change(screen.getByRole('combobox', { name: 'Toko' }), { target: { value: 's2' } });
    fireEvent.click(allow());
    await waitFor(() => expect(posts).toHaveLength(1));
    expect(posts[0].organization_id).toBe('s2');
  });

  it('refuses without a store id', async () => {
    open(ticket());
    await storesShown();
    fireEvent.click(refuse());
    await waitFor(() => expect(opened.left).toHaveLength(1));
    expect(posts).toEqual([{ ticket: expect.any(String), approved: false }]);
  });

  it('sends one decision for two presses before the next render', async () => {
    open(ticket());
    await storesShown();
    // Native clicks in one task: React has not rendered the disabled buttons between them.
    allow().click();
    allow().click();
    refuse().click();
    await waitFor(() => expect(opened.left).toHaveLength(1));
    expect(posts).toHaveLength(1);
  });

  it.each([
    ['javascript:alert(document.cookie)'],
    ['data:text/html,<script>alert(1)</script>'],
    ['/ringkasan'],
  ])('never follows the redirect %s and lets the user decide again', async (redirect) => {
    approve = () => json({ redirect });
    open(ticket());
    await storesShown();
    fireEvent.click(allow());
    expect((await screen.findByRole('alert')).textContent).toContain('Izin gagal diproses.');
    expect(opened.left).toEqual([]);
    expect(isDisabled(allow())).toBe(false);
  });

  it.each([
    ['the service error as it is', () => json({ error: 'Permintaan izin ini sudah diproses.' }, 409), 'Permintaan izin ini sudah diproses.'],
    ['a failure without error', () => json({}, 500), 'Izin gagal diproses.'],
    ['a success without redirect', () => json({}), 'Izin gagal diproses.'],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), 'Izin belum dapat diproses. Periksa koneksi Anda, lalu coba lagi.'],
  ])('shows %s', async (_what, answer, text) => {
    approve = answer;
    open(ticket());
    await storesShown();
    fireEvent.click(allow());
    expect((await screen.findByRole('alert')).textContent).toContain(text);
    expect(isDisabled(refuse())).toBe(false);
  });

  it('hands the redirect to the URL opener in the desktop shell', async () => {
    session.desktop = true;
    open(ticket());
    await storesShown();
    fireEvent.click(allow());
    await waitFor(() => expect(opened.external).toEqual(['https://claude.ai/api/mcp/auth_callback?code=c1&state=st']));
    expect(opened.left).toEqual([]);
  });

  it('tells an account without stores, keeps allowing off and refusing on', async () => {
    stores = () => json([]);
    open(ticket());
    expect(await screen.findByText(/^Akun ini belum menjadi admin toko/)).toBeTruthy();
    expect(isDisabled(allow())).toBe(true);
    expect(isDisabled(refuse())).toBe(false);
  });

  it.each([
    ['401', () => json({}, 401), 'Sesi Lumaro belum dapat diverifikasi. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.'],
    ['500', () => json({}, 500), 'Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.'],
    ['not a list', () => json({ stores: [] }), 'Daftar toko belum dapat dimuat.'],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), 'Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.'],
  ])('shows a store list failure (%s) and loads again on "Coba lagi"', async (_what, failure, text) => {
    stores = failure;
    open(ticket());
    expect((await screen.findByRole('alert')).textContent).toContain(text);
    stores = () => json(STORES);
    fireEvent.click(screen.getByRole('button', { name: 'Coba lagi' }));
    await storesShown();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
