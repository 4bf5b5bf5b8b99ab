// @vitest-environment jsdom
// The cashier page of the desktop edition says when the store's copy is not ready, with the button to
// prepare it.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { offlineStatus } from '@/lib/offline';
import { goOffline, startOfflineWorld, stopOfflineWorld } from '@/lib/offline/testSupport/offlineWorld';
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

const cashier = () =>
  render(
    <OfflineStatusProvider>
      <OfflineCashierBlock />
    </OfflineStatusProvider>,
  );

describe('a copy that is not ready', () => {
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
