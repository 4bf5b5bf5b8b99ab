// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { offlineStatus, refreshOfflineStatus, setConnected } from '@/lib/offline';
import { goOffline, seedStoreRecord, startOfflineWorld, stopOfflineWorld, storedRecord, storeRecord } from '@/lib/offline/testSupport/offlineWorld';
import type { QueueEntry } from '@/lib/offline';
import { OfflineSettingsBlock } from './OfflineSettingsBlock';
import { OfflineStatusProvider } from './OfflineStatusProvider';
import { DOWNLOAD_FAILED_EVENT, DOWNLOAD_SAVED_EVENT } from './backupSave';
import { OFFLINE_SYNCED_EVENT } from './offlineTexts';

vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: { id: 'store-1', name: 'Toko Satu' } }),
}));

beforeAll(() => {
  // The dialogs' focus handling escapes selectors; jsdom has no CSS object.
  globalThis.CSS ??= { escape: (value: string) => value.replace(/[^\w-]/g, (c) => `\\${c}`) } as typeof CSS;
});

afterEach(() => {
  cleanup();
  stopOfflineWorld();
});

const queued = (over: Partial<QueueEntry> = {}): QueueEntry => ({
  key: 'k1',
  resource: 'expenses',
  method: 'POST',
  localId: -1,
  body: { amount: 1_000 },
  before: {},
  result: { id: -1, description: 'Es batu' },
  ...over,
});

function api(answers: { mutation?: () => Response; reachable?: () => boolean } = {}) {
  return scriptNetwork((sent) => {
    const url = new URL(sent.url);
    if (url.pathname === '/') return answers.reachable && !answers.reachable() ? json({ message: 'x' }) : json({ message: 'Pelvin API' });
    if (url.pathname === '/offline/mutations') return answers.mutation?.() ?? json({ result: { id: 70, amount: 1_000 } });
    return json([]);
  });
}

const shell = () =>
  render(
    <OfflineStatusProvider>
      <OfflineSettingsBlock />
    </OfflineStatusProvider>,
  );

describe('the offline provider', () => {
  it('asks to sync the waiting changes, sends them, reports the result and rebuilds the page', async () => {
    await startOfflineWorld({ queue: [queued()] });
    api();
    const synced = vi.fn();
    window.addEventListener(OFFLINE_SYNCED_EVENT, synced);
    shell();
    const dialog = await screen.findByRole('dialog', { name: 'Koneksi tersedia — sinkronkan data?' });
    expect(within(dialog).getByText('Toko Satu: 1 perubahan lokal menunggu dikirim ke server.')).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Konfirmasi & sync' }));
    const result = await screen.findByRole('dialog', { name: 'Hasil sinkronisasi' });
    expect(within(result).getByRole('status').textContent).toBe('Sync selesai. 1 perubahan dikirim; data offline diperbarui.');
    expect(synced).toHaveBeenCalledTimes(1);
    expect((await storedRecord()).queue).toEqual([]);
    window.removeEventListener(OFFLINE_SYNCED_EVENT, synced);
  });

  it('tells when the connection goes and asks again when the API is back', async () => {
    await startOfflineWorld({ queue: [queued()] });
    let reachable = false;
    api({ reachable: () => reachable });
    vi.useFakeTimers({ shouldAdvanceTime: true });
    shell();
    act(() => {
      window.dispatchEvent(new Event('offline'));
    });
    expect(await screen.findByText('Koneksi terputus. Perubahan disimpan di perangkat ini.')).toBeTruthy();
    expect(screen.getByText('Offline')).toBeTruthy();
    reachable = true;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(15_000);
    });
    expect(await screen.findByRole('dialog', { name: 'Koneksi tersedia — sinkronkan data?' })).toBeTruthy();
    expect(screen.getByText('Koneksi tersedia kembali. Konfirmasi sync untuk memperbarui data.')).toBeTruthy();
  });

  it('asks again over the result of a run the connection broke, not under it, when the API answers before the run ends', async () => {
    await startOfflineWorld({ queue: [queued()] });
    let failed = false;
    scriptNetwork((sent) => {
      const url = new URL(sent.url);
      // Read without waiting on a body stream, so the probe's answer lands while the run is ending.
      if (url.pathname === '/') return { ok: true, json: async () => ({ message: 'Pelvin API' }) } as Response;
      if (url.pathname !== '/offline/mutations') return json([]);
      if (failed) return json({ result: { id: 70, amount: 1_000 } });
      failed = true;
      // The connection breaks on the way, and the API answers a probe again while the failed run is still ending.
      const stop = offlineStatus.subscribe((now) => {
        if (now.syncing) return;
        stop();
        window.dispatchEvent(new Event('online'));
      });
      return Promise.reject(new TypeError('Load failed'));
    });
    shell();
    const prompt = { name: 'Koneksi tersedia — sinkronkan data?' };
    fireEvent.click(within(await screen.findByRole('dialog', prompt)).getByRole('button', { name: 'Konfirmasi & sync' }));
    await waitFor(() => expect(document.body.textContent).toContain('Hasil sinkronisasi'));
    // The dialog opened last is the one that takes the user's input; the one under it is hidden from them.
    const again = await screen.findByRole('dialog', prompt);
    expect(within(again).getByText('Toko Satu: 1 perubahan lokal menunggu dikirim ke server.')).toBeTruthy();
    expect(screen.queryByRole('dialog', { name: 'Hasil sinkronisasi' })).toBeNull();
    fireEvent.click(within(again).getByRole('button', { name: 'Nanti' }));
    const result = await screen.findByRole('dialog', { name: 'Hasil sinkronisasi' });
    expect(within(result).getByRole('status').textContent).toBe('Koneksi belum tersedia. Antrean lokal tetap tersimpan.');
  });

  it('downloads before switching to offline mode, and tells a manual sync without a connection', async () => {
    await startOfflineWorld({ ready: false });
    let reachable = true;
    const net = api({ reachable: () => reachable });
    shell();
    expect(await screen.findByText('Data offline belum siap. Gunakan Sync manual saat online untuk mengunduh katalog.')).toBeTruthy();
    fireEvent.click(screen.getByRole('switch', { name: 'Mode online' }));
    expect(await screen.findByText('Mode offline aktif. Perubahan akan disimpan lokal.')).toBeTruthy();
    expect(net.sent.some((sent) => sent.url.includes('/products?offset=0&limit=100'))).toBe(true);
    expect(screen.getByText('Menggunakan data perangkat. Foto, kelola akun/toko, dan pembatalan transaksi membutuhkan internet.')).toBeTruthy();
    expect(offlineStatus.snapshot().forceOffline).toBe(true);

    reachable = false;
    fireEvent.click(screen.getByRole('button', { name: 'Sync manual' }));
    expect(await screen.findByText('Koneksi belum tersedia. Data lokal aman; coba Sync lagi setelah terhubung.')).toBeTruthy();
  });

  it.each([
    ['the sync result', () => fireEvent.click(screen.getByRole('button', { name: 'Sync manual' })), 'Hasil sinkronisasi'],
    ['the switch to offline mode', () => fireEvent.click(screen.getByRole('switch', { name: 'Mode online' })), null],
  ])('tells a download that lost its connection in %s in the shop language', async (_name, act, dialogName) => {
    await startOfflineWorld({ ready: false });
    const net = scriptNetwork((sent) =>
      new URL(sent.url).pathname === '/' ? json({ message: 'Pelvin API' }) : Promise.reject(new TypeError('Load failed')),
    );
    shell();
    await screen.findByText('Data offline belum siap. Gunakan Sync manual saat online untuk mengunduh katalog.');
    // The download the provider starts by itself has met the same failure first.
    await waitFor(() => expect(net.sent.some((sent) => new URL(sent.url).pathname === '/products')).toBe(true));
    await screen.findByRole('button', { name: 'Sync manual' });
    // The next probe found the API again.
    setConnected(true);
    act();
    if (dialogName) {
      const dialog = await screen.findByRole('dialog', { name: 'Koneksi tersedia — sinkronkan data?' });
      fireEvent.click(within(dialog).getByRole('button', { name: 'Konfirmasi & sync' }));
    }
    const where = dialogName ? within(await screen.findByRole('dialog', { name: dialogName })) : screen;
    expect(await where.findByText('Hubungkan internet dan pilih mode online untuk mengunduh data.')).toBeTruthy();
    expect(screen.queryByText(/Load failed/)).toBeNull();
  });

  it('shows a change the server refused for good and discards it only after the backup was saved', async () => {
    await startOfflineWorld({ queue: [queued({ error: 'Kategori tidak valid.', errorStatus: 400 }), queued({ key: 'k2', localId: -2 })] });
    goOffline();
    api({ reachable: () => false });
    const saved: Blob[] = [];
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: (blob: Blob) => (saved.push(blob), 'blob:cadangan'), revokeObjectURL: () => undefined }));
    shell();
    const refused = await screen.findByRole('group', { name: 'Perubahan ditolak server' });
    expect(within(refused).getByText('Pengeluaran Lokal-1 "Es batu" (baru): Kategori tidak valid.')).toBeTruthy();
    expect(within(refused).queryByRole('button', { name: 'Buang perubahan' })).toBeNull();

    fireEvent.click(within(refused).getByRole('button', { name: 'Cadangan' }));
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(JSON.parse(await saved[0].text()).data.queue).toHaveLength(2);
    fireEvent.click(await within(refused).findByRole('button', { name: 'Buang perubahan' }));
    const confirm = await screen.findByRole('alertdialog', { name: 'Buang perubahan yang ditolak?' });
    fireEvent.click(within(confirm).getByRole('button', { name: 'Buang' }));
    expect(await screen.findByText('1 perubahan dibuang dari antrean.')).toBeTruthy();
    expect((await storedRecord()).queue.map((entry) => entry.key)).toEqual(['k2']);
  });

  it('shows a change the server kept failing on for a day with its status, and names the sales that leave with it', async () => {
    const poisoned = queued({
      key: 'p',
      resource: 'products',
      result: { id: -1, name: 'Es teh' },
      error: 'Server sibuk',
      errorStatus: 503,
      refusals: 5,
      firstRefusedAt: '2025-03-01T01:00:00.000Z',
      lastRefusedAt: '2025-03-02T02:00:00.000Z',
    });
    const sale = queued({ key: 's', resource: 'transactions', localId: -2, body: { items: [{ product_id: -1, quantity: 1 }] }, result: { id: -2, total_amount: 25_000 } });
    await startOfflineWorld({ queue: [poisoned, sale, queued({ key: 'e', localId: -3 })] });
    goOffline();
    api({ reachable: () => false });
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:cadangan', revokeObjectURL: () => undefined }));
    shell();
    const refused = await screen.findByRole('group', { name: 'Perubahan ditolak server' });
    expect(within(refused).getByText('Produk Lokal-1 "Es teh" (baru): Server sibuk')).toBeTruthy();
    expect(within(refused).getByText(/^Status server: 503; ditolak 5 kali sejak 1 Mar 2025/)).toBeTruthy();
    const salesLine = '1 penjualan senilai Rp 25.000 ikut dibuang dari antrean.';
    expect(within(refused).getByText(salesLine)).toBeTruthy();

    fireEvent.click(within(refused).getByRole('button', { name: 'Cadangan' }));
    fireEvent.click(await within(refused).findByRole('button', { name: 'Buang perubahan' }));
    const confirm = await screen.findByRole('alertdialog', { name: 'Buang perubahan yang ditolak?' });
    expect(within(confirm).getByText(salesLine)).toBeTruthy();
    fireEvent.click(within(confirm).getByRole('button', { name: 'Buang' }));
    expect(await screen.findByText('2 perubahan dibuang dari antrean.')).toBeTruthy();
    expect((await storedRecord()).queue.map((entry) => entry.key)).toEqual(['e']);
  });

  it('offers the discard only once the shell saved a backup that holds the refused change', async () => {
    await startOfflineWorld({ queue: [queued({ error: 'Kategori tidak valid.', errorStatus: 400 })] });
    goOffline();
    api({ reachable: () => false });
    const handlers = new Map<string, (payload: unknown) => void>();
    window.__LUMARO__!.listen = async <T,>(event: string, handler: (payload: T) => void) => {
      handlers.set(event, handler as (payload: unknown) => void);
      return () => handlers.delete(event);
    };
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:cadangan', revokeObjectURL: () => undefined }));
    shell();
    const refused = await screen.findByRole('group', { name: 'Perubahan ditolak server' });
    const shellSays = async (event: string, payload: unknown) => {
      fireEvent.click(within(refused).getByRole('button', { name: 'Cadangan' }));
      await waitFor(() => expect(handlers.has(event)).toBe(true));
      act(() => handlers.get(event)!(payload));
    };

    await shellSays(DOWNLOAD_FAILED_EVENT, { name: 'lumaro-offline-store-1.json', message: 'No space left on device' });
    expect(await screen.findByText('Cadangan belum dapat dibuat.')).toBeTruthy();
    expect(within(refused).queryByRole('button', { name: 'Buang perubahan' })).toBeNull();
    // Another file's word says nothing about this one.
    await shellSays(DOWNLOAD_SAVED_EVENT, { name: 'produk_2025-03-01.csv', path: '/home/kasir/Unduhan/produk_2025-03-01.csv' });
    act(() => handlers.get(DOWNLOAD_SAVED_EVENT)!({ name: 'lumaro-offline-store-1 (2).json', path: '/home/kasir/Unduhan/lumaro-offline-store-1 (2).json' }));
    expect(await within(refused).findByRole('button', { name: 'Buang perubahan' })).toBeTruthy();

    // A change refused after that backup is not in it.
    await act(async () => {
      await seedStoreRecord(storeRecord({ queue: [queued({ key: 'k9', localId: -9, error: 'Jumlah tidak valid.', errorStatus: 422 })] }));
      await refreshOfflineStatus();
    });
    const later = await screen.findByText('Pengeluaran Lokal-9 "Es batu" (baru): Jumlah tidak valid.');
    expect(within(later.closest('[role="group"]') as HTMLElement).queryByRole('button', { name: 'Buang perubahan' })).toBeNull();
  });
});
