// @vitest-environment jsdom
// The desktop edition downloads the store's copy by itself while online, and the cashier page says
// when the copy is not ready.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { offlineStatus } from '@/lib/offline';
import { goOffline, startOfflineWorld, stopOfflineWorld, storedRecord } from '@/lib/offline/testSupport/offlineWorld';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { OfflineCashierBlock } from './OfflineCashierBlock';
import { OfflineStatusProvider } from './OfflineStatusProvider';
import { CASHIER_NOT_READY_TEXT, PREPARE_BUTTON_TEXT } from './offlineTexts';

vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: { id: 'store-1', name: 'Toko Satu' } }),
}));

beforeAll(() => {
  // The sync dialog's focus handling escapes selectors; jsdom has no CSS object.
  globalThis.CSS ??= { escape: (value: string) => value.replace(/[^\w-]/g, (c) => `\\${c}`) } as typeof CSS;
});

afterEach(() => {
  cleanup();
  stopOfflineWorld();
});

// The API: one product, nothing else; out of reach, every request fails as without a network.
function api(reachable = true) {
  return scriptNetwork((sent) => {
    if (!reachable) return Promise.reject(new TypeError('Failed to fetch'));
    const url = new URL(sent.url);
    if (url.pathname === '/') return json({ message: 'Pelvin API' });
    if (url.pathname === '/products') return json(url.searchParams.get('offset') === '0' ? [{ id: 1, name: 'Kopi', price: 5_000, stock: 3 }] : []);
    return json([]);
  });
}
const downloads = (net: ReturnType<typeof api>) => net.sent.filter((sent) => new URL(sent.url).pathname === '/products').length;

const cashier = () =>
  render(
    <OfflineStatusProvider>
      <OfflineCashierBlock />
    </OfflineStatusProvider>,
  );

describe('the automatic download', () => {
  it('downloads a copy that was never downloaded, once, while online, and the notice goes', async () => {
    await startOfflineWorld({ ready: false });
    const net = api();
    cashier();
    await waitFor(() => expect(offlineStatus.snapshot().readyAt).not.toBeNull());
    expect((await storedRecord()).rows.products).toEqual([{ id: 1, name: 'Kopi', price: 5_000, stock: 3 }]);
    expect(downloads(net)).toBe(1);
    await waitFor(() => expect(screen.queryByText(CASHIER_NOT_READY_TEXT)).toBeNull());
  });

  it.each([
    ['offline', { ready: false }, true],
    ['with changes waiting', { ready: false, queue: [{ key: 'k1', resource: 'expenses', method: 'POST', localId: -1, body: {}, before: {}, result: { id: -1 } }] }, false],
    ['with a ready copy', { ready: true }, false],
  ] as const)('downloads nothing %s', async (_, world, offline) => {
    await startOfflineWorld(world as never);
    if (offline) goOffline();
    const net = api(!offline);
    cashier();
    // the provider's first probe and status refresh have run
    await waitFor(() => expect(net.sent.length).toBeGreaterThan(0));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(downloads(net)).toBe(0);
  });

  it('tells the cashier the copy is not ready, offline, with the button to prepare it', async () => {
    await startOfflineWorld({ ready: false });
    goOffline();
    api(false);
    cashier();
    expect(await screen.findByText(CASHIER_NOT_READY_TEXT)).toBeTruthy();
    const button = screen.getByRole('button', { name: PREPARE_BUTTON_TEXT });
    expect(button.hasAttribute('disabled') || button.getAttribute('aria-disabled') === 'true' || button.hasAttribute('data-disabled')).toBe(true);
    fireEvent.click(button);
    expect(offlineStatus.snapshot().readyAt).toBeNull();
  });
});
