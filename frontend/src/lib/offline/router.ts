// apiFetch of the shell edition with an open account: per request it decides whether the device answers,
// the change is made on the device and queued, or the request goes to the network.
import { apiBase } from '@/lib/api/api';
import { STORE_HEADER } from '@/lib/api/authHeaders';
import {
  accountCopy,
  activeStoreId,
  activeStoreKey,
  currentStoreScope,
  openUserId,
  readStoreHead,
  readStoreRecord,
  setActiveStore,
  updateAccountRecord,
  type StoreScope,
} from './account';
import { isOwnAbort, localResponse, networkFetch } from './network';
import { isNetworkOnlyPath } from './networkOnly';
import { localRead, cacheKeyOf } from './reads/localRead';
import { isOfflineResource, type OfflineResource } from './records';
import { refreshChangedRecord } from './refresh';
import { isWorkingOffline } from './status';
import { localWrite } from './writes/localWrite';

export const VARIATION_ADJUSTMENT_TEXT = 'Penyesuaian variasi membutuhkan koneksi online tanpa antrean lokal.';
export const SALE_EDIT_TEXT = 'Edit transaksi membutuhkan koneksi online tanpa antrean lokal.';
export const ONLINE_ONLY_TEXT = 'Tindakan ini membutuhkan koneksi online. Data antrean perlu disinkronkan terlebih dahulu.';
export const STORE_NOT_OFFLINE_TEXT = 'Toko belum tersedia offline.';
// Offline with no copy of the store on the device: nothing waits in a queue, the copy was never downloaded.
export const OFFLINE_DATA_NOT_READY_TEXT =
  'Data offline toko ini belum siap, jadi belum dapat dipakai tanpa internet. Hubungkan internet agar data toko diunduh, lalu coba lagi.';
export const ACCOUNT_CHANGED_DURING_TEXT = 'Akun berubah saat permintaan berjalan.';

const DEVICE_METHODS = ['POST', 'PATCH', 'DELETE'];
const RESOURCE_ROW_PATH = /^\/([a-z]+)(?:\/(-?\d+))?\/?$/;
const SALE_EDIT_PATH = /^\/transactions\/-?\d+\/?$/;
const ACTIVE_STORE_PATH = /^\/organizations\/active\/?$/;
const IDENTITY_PATH = /^\/users\/(?:me|session)\/?$/;

interface ApiRequest {
  url: URL;
  path: string;
  method: string;
  init: RequestInit;
  resource: OfflineResource | null;
}

// The copy of the active store as the routing decisions see it; none without an active store.
interface StoreState {
  key: string;
  ready: boolean;
  queued: boolean;
}

function addressOf(input: RequestInfo | URL): string {
  if (typeof input === 'string') return input;
  return input instanceof URL ? input.toString() : input.url;
}

function apiRequest(input: RequestInfo | URL, init: RequestInit = {}): ApiRequest | null {
  let base: URL;
  let url: URL;
  try {
    base = new URL(apiBase());
    url = new URL(addressOf(input), base);
  } catch {
    return null;
  }
  if (url.origin !== base.origin) return null;
  const method = (init.method ?? (input instanceof Request ? input.method : 'GET')).toUpperCase();
  const segment = url.pathname.split('/')[1];
  return { url, path: url.pathname, method, init, resource: isOfflineResource(segment) ? segment : null };
}

function jsonBody(init: RequestInit): Record<string, unknown> {
  if (typeof init.body !== 'string') return {};
  try {
    const value: unknown = JSON.parse(init.body);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

async function storeState(): Promise<StoreState | null> {
  const key = activeStoreKey();
  if (!key) return null;
  const head = await readStoreHead(key);
  return { key, ready: head.readyAt !== null, queued: head.queue.length > 0 };
}

const reject = (text: string) => Promise.reject(new Error(text));

function isStoreScopedPath(request: ApiRequest): boolean {
  return request.resource !== null || request.path === '/summary' || request.path.startsWith('/inventory');
}

async function switchStore(request: ApiRequest): Promise<Response> {
  const wanted = jsonBody(request.init).organizationId;
  const storeId = typeof wanted === 'string' && wanted !== '' ? wanted : null;
  if (isWorkingOffline()) {
    const cachedLists = Object.values(accountCopy().cache).filter(Array.isArray);
    const known = cachedLists.some((list) => list.some((entry: { id?: unknown } | null) => entry?.id === storeId));
    if (storeId !== null && !known) return reject(STORE_NOT_OFFLINE_TEXT);
  } else {
    const user = openUserId();
    const response = await networkFetch(request.url.toString(), request.init);
    if (openUserId() !== user) return reject(ACCOUNT_CHANGED_DURING_TEXT);
    if (!response.ok) return response;
  }
  await setActiveStore(storeId);
  return localResponse(null);
}

async function cacheAnswer(request: ApiRequest, response: Response): Promise<void> {
  if (!(response.headers.get('Content-Type') ?? '').includes('json')) return;
  try {
    const value: unknown = await response.clone().json();
    const key = cacheKeyOf(request.url);
    await updateAccountRecord((record) => {
      record.cache[key] = value;
    });
  } catch {
    // An answer that cannot be kept is still the caller's answer.
  }
}

function scopeIfSaved(): StoreScope | null {
  try {
    return currentStoreScope();
  } catch {
    return null;
  }
}

async function online(request: ApiRequest, state: StoreState | null): Promise<Response> {
  const headers = new Headers(request.init.headers);
  const storeId = activeStoreId();
  if (storeId && isStoreScopedPath(request)) headers.set(STORE_HEADER, storeId);
  // Only a change's refresh of the copy needs the scope; an account this device could not save has none,
  // and its requests still go out.
  const scope: StoreScope | null = storeId ? scopeIfSaved() : null;
  const wasReady = state?.ready ?? false;
  const user = openUserId();
  let response: Response;
  try {
    response = await networkFetch(request.url.toString(), { ...request.init, headers });
  } catch (error) {
    if (isOwnAbort(request.init) || request.method !== 'GET') throw error;
    return localRead(request.url);
  }
  if (openUserId() !== user) return reject(ACCOUNT_CHANGED_DURING_TEXT);
  if (!response.ok) return response;

  if (request.method !== 'GET') {
    const changedRow = request.resource !== null || request.path.startsWith('/inventory');
    if (changedRow && wasReady && scope && activeStoreId() === scope.storeId) {
      await refreshChangedRecord(scope, request.url, request.method, jsonBody(request.init), headers);
    }
    return response;
  }
  if (ACTIVE_STORE_PATH.test(request.path)) {
    const answer = (await response.json().catch(() => null)) as { organizationId?: unknown } | null;
    const serverStore = typeof answer?.organizationId === 'string' ? answer.organizationId : null;
    if (activeStoreId() === null && serverStore !== null) await setActiveStore(serverStore);
    return localResponse({ organizationId: activeStoreId() });
  }
  if (request.resource === null && request.path !== '/summary') await cacheAnswer(request, response);
  return response;
}

export async function routedFetch(input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> {
  const request = openUserId() ? apiRequest(input, init) : null;
  // The AI paths never meet the copy, the 20 s end or the connectivity flag: a long answer is not an outage.
  if (!request || isNetworkOnlyPath(request.path)) return fetch(input, init);
  // Who a token belongs to, and whether it still counts, only the server can say: never the device's copy.
  if (IDENTITY_PATH.test(request.path)) return networkFetch(request.url.toString(), init);
  const { method, path, resource } = request;
  const state = await storeState();
  const offline = isWorkingOffline();

  // 1. A stock adjustment is a change of the product's stock on the device.
  if (method === 'POST' && path === '/inventory/adjustments' && state?.ready) {
    const body = jsonBody(init);
    if (body.product_variation_id === undefined) {
      const id = typeof body.product_id === 'number' ? body.product_id : Number(body.product_id);
      return localWrite('products', 'PATCH', id, { stock: body.new_stock, stock_reason: body.reason });
    }
    if (offline || state.queued) return reject(VARIATION_ADJUSTMENT_TEXT);
  }

  // 2. Sales are edited online only, and only once the queue is empty.
  if (method === 'PATCH' && SALE_EDIT_PATH.test(path)) {
    if (offline || state?.queued) return reject(SALE_EDIT_TEXT);
    return online(request, state);
  }

  // 3. Changes of the four resources are made on the device while its copy is ready.
  const rowPath = RESOURCE_ROW_PATH.exec(path);
  if (method !== 'GET' && resource !== null && rowPath && state?.ready) {
    const id = rowPath[2] === undefined ? null : Number(rowPath[2]);
    const photoDeletion =
      method === 'DELETE' &&
      resource === 'products' &&
      Boolean((await readStoreRecord(state.key)).rows.products.find((row) => row.id === id)?.photo_url);
    if (!photoDeletion) {
      if (!DEVICE_METHODS.includes(method)) return reject(ONLINE_ONLY_TEXT);
      return localWrite(resource, method as 'POST' | 'PATCH' | 'DELETE', id, jsonBody(init));
    }
  }

  // 4. The device's choice of store.
  if (method === 'PATCH' && ACTIVE_STORE_PATH.test(path)) return switchStore(request);

  // 5. Offline, or with changes waiting, the device answers what it holds.
  if (offline || (state?.queued && (resource !== null || path === '/summary'))) {
    if (method === 'GET') return localRead(request.url);
    return reject(offline && !state?.ready ? OFFLINE_DATA_NOT_READY_TEXT : ONLINE_ONLY_TEXT);
  }

  return online(request, state);
}
