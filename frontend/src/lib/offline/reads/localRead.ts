// The device's answer to a GET: from the store's copy for the resources and the summary, from the
// account's cache of earlier answers for anything else.
import { accountCopy, activeStoreId, currentStoreScope, readStoreRecord } from '../account';
import { rememberedStore } from '../database';
import { localResponse } from '../network';
import { isOfflineResource } from '../records';
import { localPage, PAGE_REFUSAL_TEXT, readPageQuery } from './localPage';
import { localSummary } from './localSummary';
import { readDateRange, type TimeRange } from './dateRange';
import { DEFAULT_LIST_LIMIT, plainList, sliceParam } from './plainList';
import { storedSales, storedSalesPage } from './storedSales';

export const NOT_DOWNLOADED_TEXT = 'Data belum diunduh untuk akses offline. Hubungkan internet lalu unduh data.';
export const NOT_ON_DEVICE_TEXT = 'Data tidak tersedia di perangkat.';
export const NOT_CACHED_TEXT = 'Halaman ini belum tersedia offline. Buka saat online terlebih dahulu.';

const INTEGER_SEGMENT = /^-?\d+$/;

export function cacheKeyOf(url: URL): string {
  return url.pathname + url.search;
}

function decoded(segment: string): string | null {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

const notOnDevice = () => localResponse({ error: NOT_ON_DEVICE_TEXT }, 404);

// A page or list of sales while memory holds no copy: answered from the stored sale times, and the copy
// then read in the background for the reads that need it whole. Nothing when the copy in memory answers
// (a search, a query the copy's own read refuses, a copy in memory or none stored).
async function firstSales(recordKey: string, page: boolean, query: URLSearchParams): Promise<Response | null> {
  if (rememberedStore(recordKey)) return null;
  let answer: unknown = null;
  if (page) {
    const q = readPageQuery(query);
    if (!q || q.search !== '') return null;
    const stored = await storedSalesPage(recordKey, q);
    if (stored?.readyAt) answer = stored.page;
  } else {
    if ((query.get('search') ?? '') !== '') return null;
    let range: TimeRange;
    try {
      range = readDateRange(query);
    } catch {
      return null;
    }
    const offset = sliceParam(query, 'offset', 0, 0);
    const stored = await storedSales(recordKey, range, offset, sliceParam(query, 'limit', DEFAULT_LIST_LIMIT, 1));
    if (stored?.readyAt) answer = stored.rows;
  }
  if (answer === null) return null;
  setTimeout(() => void readStoreRecord(recordKey).catch(() => undefined), 0);
  return localResponse(answer);
}

export async function localRead(address: string | URL): Promise<Response> {
  const url = new URL(address);
  const segments = url.pathname.split('/').filter(Boolean);
  if (url.pathname.replace(/\/+$/, '') === '/organizations/active') return localResponse({ organizationId: activeStoreId() });

  const [first, second, third] = segments;
  if (isOfflineResource(first) || (first === 'summary' && segments.length === 1)) {
    const scope = currentStoreScope();
    if (first === 'transactions' && (segments.length === 1 || (second === 'page' && segments.length === 2))) {
      const answer = await firstSales(scope.recordKey, segments.length === 2, url.searchParams);
      if (answer) return answer;
    }
    const record = await readStoreRecord(scope.recordKey);
    if (record.readyAt === null) throw new Error(NOT_DOWNLOADED_TEXT);
    if (first === 'summary') return localResponse(localSummary(record, url.searchParams));
    const resource = first as Exclude<typeof first, 'summary'>;
    if (segments.length === 1) return localResponse(plainList(record, resource, url.searchParams));
    if (second === 'page' && segments.length === 2) {
      const page = localPage(record, resource, url.searchParams);
      return page ? localResponse(page) : localResponse({ error: PAGE_REFUSAL_TEXT }, 400);
    }
    if (resource === 'discounts' && second === 'code' && segments.length === 3) {
      const code = decoded(third);
      const discount = code === null ? undefined : record.rows.discounts.find((row) => row.code === code);
      return discount ? localResponse(discount) : notOnDevice();
    }
    if (segments.length === 2 && INTEGER_SEGMENT.test(second)) {
      const id = Number(second);
      const row = (record.rows[resource] as { id: number }[]).find((entry) => entry.id === id);
      return row ? localResponse(row) : notOnDevice();
    }
    return notOnDevice();
  }

  const key = cacheKeyOf(url);
  const cache = accountCopy().cache;
  if (!Object.prototype.hasOwnProperty.call(cache, key)) throw new Error(NOT_CACHED_TEXT);
  return localResponse(cache[key]);
}
