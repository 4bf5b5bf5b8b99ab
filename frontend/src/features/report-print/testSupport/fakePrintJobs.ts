// A stand-in of the API's print jobs, answered through the page's fetch: a job table with one claim per job,
// completion only by the claiming device, and every request recorded with its headers and body.
import { vi } from 'vitest';
import type { PrintableSalesReport } from '@/features/printing';
import type { PrintJob } from '../printJobs';

export const STORE = '7d2f5a8e-3c1b-4e6f-9a0d-1b2c3d4e5f60';
export const OTHER_STORE = '0e8a1b2c-3d4e-4f50-8a61-72b3c4d5e6f7';
export const USER = 'u-admin';

export interface JobCall {
  method: string;
  path: string;
  query: URLSearchParams;
  body: Record<string, unknown> | undefined;
  headers: Record<string, string>;
}

export interface FakePrintJobs {
  jobs: PrintJob[];
  calls: JobCall[];
  /** Answers a request before the table does: return a Response to replace the table's answer. */
  intercept: ((call: JobCall) => Response | Promise<Response> | undefined) | null;
  claims(): string[];
  completions(): Record<string, unknown>[];
}

let counter = 0;

// A weekly report of the store with a day of sales, a day of expenses only and a day with fractions.
export function sampleReport(): PrintableSalesReport {
  return {
    store_id: STORE,
    store_name: 'Toko Maju Jaya',
    period: {
      kind: 'weekly',
      reference_date: '2026-10-19',
      label: 'Minggu 13 - 19 Okt 2026',
      start_date: '2026-10-12T17:00:00.000Z',
      end_date: '2026-10-19T17:00:00.000Z',
      time_zone: 'Asia/Makassar',
    },
    generated_at: '2026-10-19T23:45:00.000Z',
    totals: { transaction_count: 1234, items_sold: 5678, revenue: 12_500_000, profit: 3_750_000, expenses: 1_200_000, net_profit: 2_550_000 },
    daily: [
      { date: '2026-10-13', transaction_count: 180, revenue: 1_800_000, profit: 540_000, expenses: 0 },
      { date: '2026-10-14', transaction_count: 1, revenue: 15_000, profit: 4_500, expenses: 250_000 },
      { date: '2026-10-15', transaction_count: 0, revenue: 0, profit: 0.3, expenses: 0.5 },
    ],
  };
}

export function printJob(overrides: Partial<PrintJob> = {}): PrintJob {
  counter += 1;
  const id = `00000000-0000-4000-8000-${String(counter).padStart(12, '0')}`;
  return {
    id,
    status: 'pending',
    paper: '58mm',
    organization_id: STORE,
    user_id: USER,
    claimed_by: null,
    expires_at: new Date(Date.now() + 30 * 60_000).toISOString(),
    report: sampleReport(),
    ...overrides,
  };
}

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

function answerFromTable(fake: FakePrintJobs, call: JobCall): Response {
  const [, id, action] = /^\/ai-connect\/print-jobs(?:\/([^/]+)(?:\/(claim|complete))?)?$/.exec(call.path) ?? [];
  if (!id) return json({ jobs: fake.jobs.map((job) => structuredClone(job)) });
  const job = fake.jobs.find((each) => each.id === decodeURIComponent(id));
  if (!job) return json({ error: 'Perintah cetak tidak ditemukan.' }, 404);
  if (action === 'claim') {
    if (job.status !== 'pending') return json({ error: 'taken' }, 409);
    job.status = 'claimed';
    job.claimed_by = String(call.body?.device_id);
  } else if (action === 'complete') {
    if (job.status !== 'claimed' || job.claimed_by !== call.body?.device_id) return json({ error: 'taken' }, 409);
    job.status = String(call.body?.status);
  }
  return json({ job: structuredClone(job) });
}

/** Installs the fake as the page's fetch; other addresses fail as an unreachable network does. */
export function installFakePrintJobs(): FakePrintJobs {
  const fake: FakePrintJobs = {
    jobs: [],
    calls: [],
    intercept: null,
    claims: () => fake.calls.filter((call) => call.path.endsWith('/claim')).map((call) => call.path.split('/')[3]),
    completions: () => fake.calls.filter((call) => call.path.endsWith('/complete')).map((call) => ({ job: call.path.split('/')[3], ...call.body })),
  };
  vi.stubGlobal(
    'fetch',
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const url = new URL(input, 'https://api.test');
      const at = url.pathname.indexOf('/ai-connect/print-jobs');
      if (at < 0) throw new TypeError('fetch failed');
      init.signal?.throwIfAborted();
      const call: JobCall = {
        method: init.method ?? 'GET',
        path: url.pathname.slice(at),
        query: url.searchParams,
        body: typeof init.body === 'string' ? JSON.parse(init.body) : undefined,
        headers: Object.fromEntries(new Headers(init.headers)),
      };
      fake.calls.push(call);
      const replaced = await fake.intercept?.(call);
      init.signal?.throwIfAborted();
      return replaced ?? answerFromTable(fake, call);
    }),
  );
  return fake;
}
