// The two requests of a draft card: the service prices a sale draft (preview) and creates the record (commit),
// both with the card's one idempotency key, failures worded as the card shows them.
import { apiFetch, apiUrlTrimmed } from '@/lib/api/api';
import { authHeaders, STORE_HEADER } from '@/lib/api/authHeaders';
import { withTimeout } from '@/lib/ai/withTimeout';
import { isPlainObject } from './answerValues';
import type { AiDraft } from './draftModel';

export interface DraftReceiptItem {
  quantity: number;
  price: number;
}

export interface DraftReceipt {
  total_amount: number;
  items: DraftReceiptItem[];
}

export const DRAFT_FORBIDDEN_TEXT = 'Akses admin toko ini tidak tersedia lagi.';
export const DRAFT_CONFLICT_TEXT = 'Harga atau stok berubah. Hitung ulang dan tinjau transaksi lagi.';
export const DRAFT_REFUSED_TEXT =
  'Data belum tersimpan. Periksa kolom, produk/SKU, dan stok. Periksa daftar data sebelum mencoba menyimpan ulang.';
export const RECEIPT_UNREADABLE_TEXT = 'Total transaksi belum dapat dibaca.';
export const COMMIT_UNCERTAIN_TEXT = 'Status simpan belum dapat dipastikan. Periksa daftar data sebelum mencoba kembali.';
export const SAVE_UNCERTAIN_TEXT = 'Penyimpanan belum dapat dipastikan. Periksa daftar data sebelum mencoba kembali.';

// A hung connection would leave the card busy for good; the retry after it reuses the key, so ending is safe.
export const DRAFT_REQUEST_TIMEOUT_MS = 60_000;

const FORBIDDEN = 403;
const CONFLICT = 409;

export interface DraftRequest {
  storeId: string;
  draft: AiDraft;
  idempotencyKey: string;
  receipt: DraftReceipt | null;
}

// A worded failure of a draft request: the card shows its message as it is.
export class DraftRequestError extends Error {
  override name = 'DraftRequestError';
}

function statusText(status: number): string {
  if (status === FORBIDDEN) return DRAFT_FORBIDDEN_TEXT;
  if (status === CONFLICT) return DRAFT_CONFLICT_TEXT;
  return DRAFT_REFUSED_TEXT;
}

async function postDraft(path: 'draft-preview' | 'draft-commit', request: DraftRequest): Promise<unknown> {
  const headers = await authHeaders({ 'Content-Type': 'application/json' });
  // The card's store, also on the desktop build, whatever store the page has switched to since.
  for (const name of Object.keys(headers)) if (name.toLowerCase() === STORE_HEADER.toLowerCase()) delete headers[name];
  headers[STORE_HEADER] = request.storeId;
  const body = {
    organization_id: request.storeId,
    draft: request.draft,
    confirmed: path === 'draft-commit',
    idempotency_key: request.idempotencyKey,
    receipt: request.receipt,
  };
  const deadline = withTimeout(null, DRAFT_REQUEST_TIMEOUT_MS);
  try {
    let response: Response;
    try {
      response = await apiFetch(apiUrlTrimmed(`/ai-chat/${path}`), {
        method: 'POST',
        headers,
        cache: 'no-store',
        credentials: 'include',
        body: JSON.stringify(body),
        signal: deadline.signal,
      });
    } catch (cause) {
      // The request may have reached the service: the outcome is unknown, not refused.
      throw new DraftRequestError(SAVE_UNCERTAIN_TEXT, { cause });
    }
    if (!response.ok) throw new DraftRequestError(statusText(response.status));
    try {
      return await response.json();
    } catch {
      return null;
    }
  } finally {
    deadline.clear();
  }
}

const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

// The service's pricing, or null when it cannot be shown line by line.
export function readDraftReceipt(answer: unknown): DraftReceipt | null {
  if (!isPlainObject(answer) || !isPlainObject(answer.receipt)) return null;
  const { total_amount: total, items } = answer.receipt;
  if (!isFiniteNumber(total) || !Array.isArray(items)) return null;
  const read: DraftReceiptItem[] = [];
  for (const item of items) {
    if (!isPlainObject(item) || !isFiniteNumber(item.quantity) || !isFiniteNumber(item.price)) return null;
    read.push({ quantity: item.quantity, price: item.price });
  }
  return { total_amount: total, items: read };
}

export async function previewDraft(request: DraftRequest): Promise<DraftReceipt> {
  const receipt = readDraftReceipt(await postDraft('draft-preview', request));
  if (!receipt) throw new DraftRequestError(RECEIPT_UNREADABLE_TEXT);
  return receipt;
}

// The id of the created record (the same id again when the key was already used).
export async function commitDraft(request: DraftRequest): Promise<number> {
  const answer = await postDraft('draft-commit', request);
  const id = isPlainObject(answer) ? answer.id : undefined;
  if (typeof id !== 'number' || !Number.isInteger(id)) throw new DraftRequestError(COMMIT_UNCERTAIN_TEXT);
  return id;
}

// What the card shows for a failure: a worded one as it is, any other its own text, else the uncertain outcome.
export function draftFailureText(failure: unknown): string {
  if (failure instanceof Error && failure.message.trim() !== '') return failure.message;
  return SAVE_UNCERTAIN_TEXT;
}
