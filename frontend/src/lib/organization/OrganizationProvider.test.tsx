// @vitest-environment jsdom
import { act, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { requestStore, setRequestStore } from '@/lib/api/requestStore';
import { deferred, json, scriptNetwork, type Sent } from '@/lib/session/testSupport';
import {
  NEW_STORE_MISSING_TEXT,
  OrganizationProvider,
  STORES_FAILED_TEXT,
  STORES_REFRESH_FAILED_TEXT,
  useOrganization,
  useOrganizationRole,
  type OrganizationContextValue,
} from './OrganizationProvider';

const auth = vi.hoisted(() => ({ value: { user: null as { id: string } | null, loading: false } }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => auth.value }));

const store = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  name: `Toko ${id}`,
  slug: id,
  logo: '',
  metadata: null,
  createdAt: '2025-01-01T00:00:00Z',
  ...extra,
});
const member = (userId: string, role: string, user: Record<string, unknown> = { id: userId, email: `${userId}@toko.id` }) => ({
  id: `m-${userId}`,
  userId,
  role,
  user,
});

interface FakeApi {
  stores: Record<string, ReturnType<typeof store>[]>;
  active: string | null;
  members: ReturnType<typeof member>[];
}

// The store endpoints, answered per signed-in user from `api`.
function storeApi(api: FakeApi, hold?: (request: Sent) => Promise<void> | undefined) {
  return scriptNetwork(async (request) => {
    await hold?.(request);
    const path = request.url.replace(/\?.*$/, '');
    if (path === '/api/organizations') return json(api.stores[auth.value.user?.id ?? ''] ?? []);
    if (path === '/api/organizations/active' && request.method === 'GET') return json({ organizationId: api.active });
    if (path === '/api/organizations/active') {
      api.active = JSON.parse(request.body ?? '{}').organizationId;
      return new Response(null, { status: 204 });
    }
    if (path.endsWith('/members')) return json(api.members);
    return json({ error: 'not found' }, 404);
  });
}

let seen: OrganizationContextValue;
let role: string | null;
function Probe() {
  seen = useOrganization();
  role = useOrganizationRole();
  return null;
}

function mount() {
  const view = render(
    <OrganizationProvider>
      <Probe />
    </OrganizationProvider>,
  );
  const rerender = () =>
    view.rerender(
      <OrganizationProvider>
        <Probe />
      </OrganizationProvider>,
    );
  return { ...view, rerender };
}

const settle = () => waitFor(() => expect(seen.loading).toBe(false));

beforeEach(() => {
  auth.value = { user: { id: 'u1' }, loading: false };
  setRequestStore(null);
});
afterEach(() => vi.unstubAllGlobals());

describe('choosing the current store', () => {
  it('a user with no store: empty list, no current store, no error', async () => {
    const net = storeApi({ stores: {}, active: null, members: [] });
    mount();
    await settle();
    expect(seen).toMatchObject({ organizations: [], currentOrganization: null, error: null });
    expect(net.sent.map((r) => r.url)).toEqual(['/api/organizations?offset=0&limit=100']);
  });

  it('takes the API active store without moving it', async () => {
    const net = storeApi({ stores: { u1: [store('a'), store('b'), store('c')] }, active: 'b', members: [member('u1', 'admin')] });
    mount();
    await settle();
    expect(seen.currentOrganization?.id).toBe('b');
    expect(net.sent.some((r) => r.method === 'PATCH')).toBe(false);
    expect(requestStore().id).toBe('b');
    expect(role).toBe('admin');
  });

  it('takes the first store and moves the API to it when none is active', async () => {
    const api = { stores: { u1: [store('a'), store('b')] }, active: null, members: [member('u2', 'admin')] };
    const net = storeApi(api);
    mount();
    await settle();
    expect(seen.currentOrganization?.id).toBe('a');
    expect(net.sent.filter((r) => r.method === 'PATCH').map((r) => JSON.parse(r.body ?? ''))).toEqual([{ organizationId: 'a' }]);
    expect(role).toBeNull();
  });

  it('normalises metadata and member pictures', async () => {
    storeApi({
      stores: {
        u1: [store('a', { metadata: 'bukan json' }), store('b', { metadata: '{"paperWidth":58}' }), store('c', { metadata: { x: 1 } })],
      },
      active: 'a',
      members: [member('u1', 'user', { id: 'u1', email: 'ana@toko.id' })],
    });
    mount();
    await settle();
    expect(seen.organizations.map((o) => o.metadata)).toEqual([null, { paperWidth: 58 }, { x: 1 }]);
    expect(seen.currentOrganization?.members?.[0].user.image).toBeNull();
    expect(role).toBe('user');
  });

  it('publishes the failure text when the list cannot be read', async () => {
    scriptNetwork(() => json({ error: 'down' }, 500));
    mount();
    await settle();
    expect(seen.error).toBe(STORES_FAILED_TEXT);
  });
});

describe('switching stores', () => {
  it('moves the API, reloads with the store preferred, then raises the key', async () => {
    const api = { stores: { u1: [store('a'), store('b')] }, active: 'a', members: [member('u1', 'admin')] };
    storeApi(api);
    mount();
    await settle();
    expect(seen.organizationChangeKey).toBe(0);

    await act(() => seen.setCurrentOrganization(seen.organizations[1]));
    expect(seen.currentOrganization?.id).toBe('b');
    expect(api.active).toBe('b');
    expect(requestStore().id).toBe('b');
    expect(seen.organizationChangeKey).toBe(1);
  });

  it('a new store the list does not show yet: fails, keeps the key and the list, says the list may be old', async () => {
    const api = { stores: { u1: [store('a')] }, active: 'a', members: [] };
    storeApi(api);
    mount();
    await settle();

    let failure: unknown;
    await act(() => seen.setCurrentOrganization(store('new')).catch((e) => void (failure = e)));
    expect((failure as Error).message).toBe(NEW_STORE_MISSING_TEXT);
    expect(api.active).toBe('new');
    expect(seen).toMatchObject({ error: null, refreshNotice: STORES_REFRESH_FAILED_TEXT });
    expect(seen.currentOrganization?.id).toBe('a');
    expect(seen.organizationChangeKey).toBe(0);
  });

  it('to none: clears the active store and the header, raises the key', async () => {
    const api = { stores: { u1: [store('a')] }, active: 'a', members: [] };
    storeApi(api);
    mount();
    await settle();
    await act(() => seen.setCurrentOrganization(null));
    expect(api.active).toBeNull();
    expect(requestStore().id).toBeNull();
    expect(seen).toMatchObject({ currentOrganization: null, organizationChangeKey: 1 });
  });
});

describe('a quiet refresh', () => {
  it('keeps loading false while the list reloads, then publishes the store as the API now holds it', async () => {
    const gate = deferred<void>();
    let holding = false;
    const api = { stores: { u1: [store('a')] }, active: 'a', members: [member('u1', 'admin')] };
    storeApi(api, () => (holding ? gate.promise : undefined));
    mount();
    await settle();

    api.stores.u1 = [store('a', { metadata: '{"receiptDesign":{"paperWidth":80}}' })];
    holding = true;
    let refreshed: Promise<void> = Promise.resolve();
    act(() => void (refreshed = seen.refreshOrganizations('a', { quiet: true })));
    expect(seen.loading).toBe(false);
    expect(seen.currentOrganization?.id).toBe('a');
    holding = false;
    gate.resolve();
    await act(() => refreshed);
    expect(seen.loading).toBe(false);
    expect(seen.currentOrganization?.metadata).toEqual({ receiptDesign: { paperWidth: 80 } });
  });
});

describe('a failed refresh', () => {
  it('keeps the last good list and says so when a list is on screen', async () => {
    let failing = false;
    const api = { stores: { u1: [store('a'), store('b')] }, active: 'a', members: [member('u1', 'admin')] };
    storeApi(api, () => (failing ? Promise.reject(new TypeError('Failed to fetch')) : undefined));
    mount();
    await settle();

    for (const quiet of [true, false]) {
      failing = true;
      await act(() => seen.refreshOrganizations(undefined, { quiet }).catch(() => undefined));
      expect(seen).toMatchObject({ error: null, refreshNotice: STORES_REFRESH_FAILED_TEXT, loading: false });
      expect(seen.organizations.map((entry) => entry.id)).toEqual(['a', 'b']);
      expect(seen.currentOrganization?.id).toBe('a');
      failing = false;
      await act(() => seen.refreshOrganizations(undefined, { quiet: true }));
      expect(seen.refreshNotice).toBeNull();
    }
  });

  it('takes the page only when the first load has nothing to show', async () => {
    storeApi({ stores: {}, active: null, members: [] }, () => Promise.reject(new TypeError('Failed to fetch')));
    mount();
    await settle();
    expect(seen).toMatchObject({ error: STORES_FAILED_TEXT, refreshNotice: null, organizations: [] });
  });
});

describe('a change of user', () => {
  it('drops the old stores at once and stays loading until the new list is in', async () => {
    const gate = deferred<void>();
    let holding = false;
    storeApi({ stores: { u1: [store('a')], u2: [store('z')] }, active: null, members: [] }, () => (holding ? gate.promise : undefined));
    const view = mount();
    await settle();
    expect(seen.currentOrganization?.id).toBe('a');

    holding = true;
    auth.value = { user: { id: 'u2' }, loading: false };
    await act(async () => view.rerender());
    expect(seen.loading).toBe(true);
    expect(seen.organizations).toEqual([]);
    expect(seen.currentOrganization).toBeNull();
    expect(requestStore().id).toBeNull();

    holding = false;
    gate.resolve();
    await settle();
    expect(seen.currentOrganization?.id).toBe('z');
  });

  it('sign-out: everything is reset', async () => {
    storeApi({ stores: { u1: [store('a')] }, active: 'a', members: [] });
    const view = mount();
    await settle();
    auth.value = { user: null, loading: false };
    await act(async () => view.rerender());
    expect(seen).toMatchObject({ organizations: [], currentOrganization: null, loading: false });
    expect(requestStore().id).toBeNull();
  });
});

describe('useOrganization', () => {
  it('fails outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Probe />)).toThrow('useOrganization must be used within an OrganizationProvider');
  });
});
