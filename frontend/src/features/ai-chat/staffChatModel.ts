// The staff chat's rules as plain functions: action titles and arguments, the print link, the action merge,
// and when sending or confirming is allowed.
export type AiMode = 'free' | 'byok';

export interface AiStatus {
  available: boolean;
  byok_configured: boolean;
  quota?: { percentage?: number; remaining?: number; allowance?: number; reserved?: number };
  reason?: string;
}

export interface AiAction {
  id: string;
  tool: string;
  arguments: Record<string, unknown>;
  status: string;
  expires_at: string;
  result?: unknown;
}

export interface StaffMessage {
  role: 'user' | 'assistant';
  content: string;
}

export const MAX_INPUT = 6_000;
export const MIN_KEY_LENGTH = 10;

export const TOOL_TITLES: Record<string, string> = {
  print_report: 'Siapkan cetak laporan',
  adjust_stock: 'Ubah stok',
  save_product: 'Simpan produk',
  save_expense: 'Simpan pengeluaran',
  save_discount: 'Simpan diskon',
  save_variation: 'Simpan variasi',
};

// Any other tool is named as it is: never given another action's title.
export const toolTitle = (tool: string) => (Object.hasOwn(TOOL_TITLES, tool) ? TOOL_TITLES[tool] : `Tindakan: ${tool}`);

export const ARGUMENT_LABELS: Record<string, string> = {
  period: 'Periode',
  reference_date: 'Tanggal acuan',
  time_zone: 'Zona waktu',
  paper: 'Kertas',
  name: 'Nama',
  price: 'Harga',
  cogs: 'Modal',
  amount: 'Jumlah',
  description: 'Deskripsi',
  expected_stock: 'Stok sebelumnya',
  new_stock: 'Stok baru',
  reason: 'Alasan',
};

const HIDDEN_ARGUMENTS = new Set(['idempotency_key']);

export function argumentRows(args: Record<string, unknown> | null | undefined): { label: string; value: string }[] {
  return Object.entries(args ?? {})
    .filter(([key]) => !HIDDEN_ARGUMENTS.has(key))
    .map(([key, value]) => ({
      label: Object.hasOwn(ARGUMENT_LABELS, key) ? ARGUMENT_LABELS[key] : key.replace(/_/g, ' '),
      value: typeof value === 'object' && value !== null ? JSON.stringify(value) : String(value),
    }));
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
export const PRINT_PAGE_PATH = '/laporan/cetak';

// The in-app print page of a completed print action, rebuilt from its job and store; null for anything else.
export function printLink(action: AiAction, appOrigin: string): string | null {
  if (action.status !== 'completed') return null;
  const text = (action.result as { content?: { text?: unknown }[] } | null | undefined)?.content?.[0]?.text;
  if (typeof text !== 'string') return null;
  let address: unknown;
  try {
    address = (JSON.parse(text) as { print_url?: unknown } | null)?.print_url;
  } catch {
    return null;
  }
  if (typeof address !== 'string') return null;
  let url: URL;
  try {
    url = new URL(address, appOrigin);
  } catch {
    return null;
  }
  if (url.origin !== appOrigin && url.protocol !== 'https:') return null;
  if (url.pathname !== PRINT_PAGE_PATH || url.username || url.password || url.hash) return null;
  const keys = [...url.searchParams.keys()].sort();
  const job = url.searchParams.get('job') ?? '';
  const store = url.searchParams.get('store') ?? '';
  if (keys.join(',') !== 'job,store' || !UUID.test(job) || !UUID.test(store)) return null;
  return `${PRINT_PAGE_PATH}?${new URLSearchParams({ job, store })}`;
}

// Actions with the same id are replaced by the newer ones; new ones are added in order.
export function mergeActions(shown: AiAction[], incoming: AiAction[]): AiAction[] {
  const merged = [...shown];
  for (const action of incoming) {
    const at = merged.findIndex((a) => a.id === action.id);
    if (at === -1) merged.push(action);
    else merged[at] = action;
  }
  return merged;
}

export const isExpired = (action: AiAction, now: number) => !(Date.parse(action.expires_at) > now);

export const canConfirm = (action: AiAction, now: number) => action.status === 'pending' && !isExpired(action, now);

export interface SendState {
  input: string;
  busy: boolean;
  keyBusy: boolean;
  mode: AiMode;
  status: AiStatus | null;
}

export function canSend({ input, busy, keyBusy, mode, status }: SendState): boolean {
  if (busy || keyBusy || input.trim() === '') return false;
  return mode === 'free' ? status?.available === true : status?.byok_configured === true;
}

// The earliest expiry still ahead, so the page can turn its "Konfirmasi" off at that moment.
export function nextExpiry(actions: AiAction[], now: number): number | null {
  const ahead = actions
    .filter((a) => a.status === 'pending')
    .map((a) => Date.parse(a.expires_at))
    .filter((t) => t > now);
  return ahead.length ? Math.min(...ahead) : null;
}
